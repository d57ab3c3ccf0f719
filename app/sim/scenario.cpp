/*
 * Plays one scenario script from its text to the closing summary. The text is split into lines,
 * each line has its placeholders expanded and goes to Execute, and the counts kept in the shared
 * ScriptRun become the result. A ScriptError thrown by a command ends the script, while a check
 * that does not hold is counted and the next line still runs.
 */
#include "app/sim/scenario.h"

#include <ostream>

#include "app/sim/scenario/commands.h"
#include "app/sim/scenario/script.h"
#include "app/sim/scenario/script_run.h"

namespace sevens::sim {
namespace {

using scenario::ScriptError;
using scenario::ScriptLine;
using scenario::ScriptRun;

// The line with "{server}" expanded in its quoted words.
ScriptLine Expanded(ScriptRun& run, const ScriptLine& l) {
  ScriptLine expanded = l;
  for (size_t i = 0; i < expanded.words.size(); ++i) {
    if (expanded.quoted[i]) expanded.words[i] = run.ExpandServer(std::move(expanded.words[i]));
  }
  return expanded;
}

}  // namespace

ScenarioResult RunScenario(ScenarioWorld& world, const std::string& text,
                           const ScenarioOptions& options, std::ostream& out) {
  ScriptRun run(world, options, out);
  if (options.tracePath) {
    run.trace.open(*options.tracePath);
    if (!run.trace) {
      run.Report(0, "cannot write the trace to " + *options.tracePath);
      run.result.scriptError = true;
    }
  }
  std::vector<ScriptLine> lines;
  try {
    lines = scenario::SplitLines(text);
  } catch (const scenario::SyntaxError& e) {
    run.Report(e.line, e.message);
    run.result.scriptError = true;
  }
  for (const ScriptLine& line : lines) {
    // A trace that would not open, or a syntax error anywhere in the text, stops the script before
    // its first command.
    if (run.result.scriptError) break;
    try {
      // Expanded as its turn comes, not up front: the server starts on first use, and `server
      // https` must run before that.
      scenario::Execute(run, Expanded(run, line));
    } catch (const ScriptError& e) {
      run.Report(line.number, e.message);
      run.result.scriptError = true;
    }
  }
  // The last of the trace reaches the file only as it closes; a full disk shows then.
  if (run.trace.is_open()) {
    run.trace.close();
    if (run.trace.fail()) {
      run.Report(0, "cannot write the trace to " + *options.tracePath);
      run.result.scriptError = true;
    }
  }
  out << run.result.passed << " passed, " << run.result.failed << " failed" << std::endl;
  return run.result;
}

}  // namespace sevens::sim
