#include "app/sim/headless_game.h"

#include "app/sim/loopback_server.h"
#include "app/sim/runner_clock.h"
#include "engine/net/http_module.h"
#include "engine/runtime/runtime.h"
#include "engine/services/network_reachability.h"
#include "game/game.h"
#include "game/record/match_report_screen.h"
#include "platform/native/sqlite/data_directory_storage.h"

namespace sevens::sim {
namespace {

constexpr size_t kLogTail = 40;

}  // namespace

HeadlessGame::HeadlessGame(uint64_t seed, const std::optional<std::filesystem::path>& dataDir,
                           const std::optional<IsoInstant>& clock, bool record,
                           const std::optional<std::filesystem::path>& adProfile)
    : engine_(seed) {
  // Offline, so nothing that answers from the network can make two runs of a seed differ; and
  // with no HTTP transport, so that nothing it plays can reach the network at all.
  NetworkReachability::SetOverride(false);
  Log::SetStderrEnabled(false);
  Log::AddSink(&tail_);
  RuntimeOptions runtime;
  runtime.seed = seed;
  if (dataDir) UseDataDirectory(runtime, *dataDir);
  runtime.adProfile = adProfile;
  runtime.wallClock = MakeRunnerClock(clock);
  InstallEngineModules(engine_, std::move(runtime));
  RegisterRunnerClock(engine_);
  // Repeatable arrival times for whatever would be fetched: each request fails at its time.
  engine_.Module<HttpModule>()->SetPacing(
      [](const std::string&) { return kDefaultSimulatedLatency; });
  InstallGame(engine_);
  if (record) InstallMatchRecording(engine_);
}

HeadlessGame::~HeadlessGame() {
  Log::RemoveSink(&tail_);
  Log::SetStderrEnabled(true);
  NetworkReachability::SetOverride(std::nullopt);
}

std::vector<std::string> HeadlessGame::RecentLog() const {
  return {tail_.lines.begin(), tail_.lines.end()};
}

void HeadlessGame::TailSink::Write(const LogRecord& record) {
  lines.push_back("[" + std::string(LogLevelName(record.level)) + "] " + record.text);
  if (lines.size() > kLogTail) lines.pop_front();
}

}  // namespace sevens::sim
