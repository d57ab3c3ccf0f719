// The whole game, headless: an engine with every module and the game installed, run at a fixed
// 60 frames per second on the runner's settable wall clock, offline, with the game's diagnostic log
// kept out of the runner's output. Whole runs, the soak, the benchmark and the tests of the
// autopilot all play through one.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/play_options.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace sevens::sim {

inline constexpr float kFrameTime = 1.0f / 60;

class HeadlessGame {
 public:
  // `dataDir` holds the stores' files; none keeps them in memory for the life of this game.
  // `record` installs the match recorder, as the desktop game does. `adProfile` is read over the
  // simulated ad networks' defaults and the data directory's profile.
  HeadlessGame(uint64_t seed, const std::optional<std::filesystem::path>& dataDir,
               const std::optional<IsoInstant>& clock = std::nullopt, bool record = true,
               const std::optional<std::filesystem::path>& adProfile = std::nullopt);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  Engine& engine() { return engine_; }
  void Frame() { engine_.Frame(kFrameTime); }

  // The last lines the game logged, oldest first, for a failure report.
  std::vector<std::string> RecentLog() const;

 private:
  // Keeps the last lines in memory instead of printing them.
  class TailSink : public LogSink {
   public:
    void Write(const LogRecord& record) override;
    std::deque<std::string> lines;
  };

  Engine engine_;
  TailSink tail_;
};

}  // namespace sevens::sim
