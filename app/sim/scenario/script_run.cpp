/*
 * Drives the engine for a script and gathers what its commands report. Time passes through Frame,
 * which RunFor repeats, so the frame limit and the trace cover both. Failed checks are printed and
 * counted without throwing.
 */
#include "app/sim/scenario/script_run.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>

#include "app/sim/loopback_server.h"

namespace sevens::sim::scenario {

ScriptRun::ScriptRun(ScenarioWorld& world, const ScenarioOptions& options, std::ostream& out)
    : world(world), engine(world.engine()), options(options), out(out) {}

void ScriptRun::Frame() {
  // With a limit of 10, ten frames run and the eleventh call throws; zero or less means no limit.
  if (options.frameLimit > 0 && frames >= options.frameLimit) {
    throw ScriptError{"the script runs past its limit of " + std::to_string(options.frameLimit) +
                      " frames"};
  }
  engine.Frame(1.0f / fps);
  ++frames;
  if (trace.is_open()) {
    nlohmann::json j;
    j["frame"] = frames;
    j["time"] = engine.time().time;
    for (const std::string& path : watches) {
      // Resolved anew each frame, so an object that appears later starts to show; until then its
      // value is null.
      Resolution r = names.Resolve(path);
      if (auto* t = std::get_if<Target>(&r)) {
        j[path] = FormatValue(t->get());
      } else {
        j[path] = nullptr;
      }
    }
    // A script's words and the game's texts need not be UTF-8; JSON must be.
    trace << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  }
}

void ScriptRun::RunFor(double seconds) {
  // The tiny margin lets a clock that is a rounding error short of the end count as arrived. Zero
  // seconds runs no frame.
  double end = engine.time().unscaledTime + seconds - 1e-9;
  while (engine.time().unscaledTime < end) Frame();
}

void ScriptRun::Report(int line, const std::string& message) {
  out << options.fileName << ":" << line << ": " << message << std::endl;
}

void ScriptRun::Fail(int line, const std::string& message) {
  Report(line, message);
  ++result.failed;
}

GameObject* ScriptRun::SelectOrFail(const ScriptLine& line, const std::string& selector) {
  std::string missing;
  GameObject* o = names.Select(selector, missing);
  if (!o) Fail(line.number, missing);
  return o;
}

std::string ScriptRun::ExpandServer(std::string text) {
  static constexpr std::string_view kServer = "{server}";
  for (size_t at = text.find(kServer); at != std::string::npos; at = text.find(kServer, at)) {
    const std::string& base = world.Server().BaseUrl();
    text.replace(at, kServer.size(), base);
    // Steps over the inserted address, so that it is not searched itself.
    at += base.size();
  }
  return text;
}

}  // namespace sevens::sim::scenario
