// The commands of the scenario language (docs/scenarios.md lists them): one function each, found
// by the line's first word in one table.
#pragma once

#include "app/sim/scenario/script.h"
#include "app/sim/scenario/script_run.h"

namespace sevens::sim::scenario {

// Runs the command a line starts with. Throws ScriptError for a bad line: "unknown command 'NAME'"
// for a word that names none, or whatever the command finds wrong with its arguments.
void Execute(ScriptRun& run, const ScriptLine& line);

}  // namespace sevens::sim::scenario
