// Scenario scripts of any bytes against the runner's demo game. Whatever the script, the run ends
// with exit status 0, 1 or 2, its last line is the "N passed, N failed" summary of what it
// counted, and a bad script (status 2) says where: a crash, a hang or an escaped exception is a
// fault of the runner.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "app/sim/engine_world.h"
#include "app/sim/scenario.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "tests/app/sim/scenario/demo_game.h"

namespace {

// Over 30 s of play at the default 60 fps: every seed and an `until` at its default limit fit,
// and no input runs for long.
constexpr int64_t kFrameLimit = 2000;
constexpr const char* kFileName = "fuzz.scn";

void Require(bool holds, const char* what, const std::string& output) {
  if (holds) return;
  std::cerr << "broken: " << what << "\n--- output ---\n" << output << "--- end ---\n";
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    sevens::Log::SetStderrEnabled(false);
    return true;
  }();
  (void)quiet;

  sevens::Engine engine;
  sevens::InstallEngineModules(engine, sevens::RuntimeOptions{});
  sevens::sim::EngineWorld world(engine);
  sevens::InstallDemoGame(engine, world);
  // The trace is written, so that every value a script can watch goes through its JSON too.
  sevens::sim::ScenarioOptions options{kFileName, "/dev/null", kFrameLimit};
  std::ostringstream out;
  const std::string script(reinterpret_cast<const char*>(data), size);
  const sevens::sim::ScenarioResult result = sevens::sim::RunScenario(world, script, options, out);

  const std::string output = out.str();
  const int code = result.ExitCode();
  Require(code == 0 || code == 1 || code == 2, "the exit status is 0, 1 or 2", output);
  const std::string summary =
      std::to_string(result.passed) + " passed, " + std::to_string(result.failed) + " failed\n";
  Require(
      output.size() >= summary.size() &&
          output.compare(output.size() - summary.size(), summary.size(), summary) == 0 &&
          (output.size() == summary.size() || output[output.size() - summary.size() - 1] == '\n'),
      "the last line is the summary of the counts", output);
  Require(!result.scriptError || output.find(std::string(kFileName) + ":") != std::string::npos,
          "a bad script names the line at fault", output);
  return 0;
}
