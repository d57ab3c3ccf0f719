// One script's run: the world it drives, its clock and counts, and what its commands keep from
// line to line (the watched paths, the fetches, how far `expect-log` has read the log). Every
// command acts on it; RunScenario plays a script's lines through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/sim/scenario.h"
#include "app/sim/scenario/names.h"
#include "app/sim/scenario/script.h"
#include "engine/core/log.h"

namespace sevens::sim::scenario {

class ScriptRun {
 public:
  ScriptRun(ScenarioWorld& world, const ScenarioOptions& options, std::ostream& out);
  ScriptRun(const ScriptRun&) = delete;
  ScriptRun& operator=(const ScriptRun&) = delete;

  // Plays one frame at the run's rate and writes its line of the trace. Throws ScriptError once
  // the script would run past its frame limit.
  void Frame();
  // Plays frames until that much unscaled time has passed, so a paused game can still be driven.
  void RunFor(double seconds);
  // Prints FILE:LINE: message.
  void Report(int line, const std::string& message);
  // A check that did not hold: reported and counted, and the run goes on.
  void Fail(int line, const std::string& message);
  // The object a selector picks; null, after failing the line, when there is none now.
  GameObject* SelectOrFail(const ScriptLine& line, const std::string& selector);
  // `text` with every "{server}" replaced by the loopback server's address.
  std::string ExpandServer(std::string text);

  ScenarioWorld& world;
  Engine& engine;
  const ScenarioOptions& options;
  std::ostream& out;
  ScenarioResult result;
  // Every log line written during the run, and how many of them `expect-log` has looked at.
  ScopedLogCapture log;
  size_t logMark = 0;
  double fps = 60;
  int64_t frames = 0;
  std::vector<std::string> watches;
  std::ofstream trace;
  Fetches fetches;
  Names names{world, fetches};
};

}  // namespace sevens::sim::scenario
