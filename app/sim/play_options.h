// What the headless runner is asked to play when it is not replaying a scenario: whole matches
// or cups with the autopilot on the user's side, the benchmark, or the soak run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/autopilot/autopilot_plan.h"
#include "engine/services/wall_clock.h"
#include "engine/text/fonts.h"

namespace sevens::sim {

struct PlayOptions {
  PlayMode mode = PlayMode::Single;
  int matches = 1;
  uint64_t seed = 1;
  // The user's team (0-31); none lets the seed draw it.
  std::optional<int> team;
  // 0 leaves the controls alone, 1 plays like a casual player, 2 like a practised one.
  int skill = 2;
  // Clock minutes per half (the game's own unit: 15 last about 90 s of play); none keeps the
  // game's default.
  std::optional<int> halfMinutes;
  std::optional<std::filesystem::path> dataDir;
  // The simulated ad networks' profile over the defaults and the data directory's.
  std::optional<std::filesystem::path> adProfile;
  bool json = false;
  bool bench = false;
  // Matches of the soak run; 0 when none is asked for.
  int soak = 0;
  // Processes that play the matches of a quick or single run.
  int jobs = 1;
  // Where each match's report (PNG and JSON) and a run's summary page go, if asked for.
  std::optional<std::filesystem::path> reportDir;
  // What the reports' pictures are lettered in: faces that draw nothing unless the runner's
  // platform gives its own.
  std::shared_ptr<const Fonts> fonts = std::make_shared<const Fonts>();
  // Where each match's tracking data (CSV) and events (JSON lines) go, if asked for.
  std::optional<std::filesystem::path> exportDir;
  // Where the wall clock starts; none starts it at the runner's fixed instant.
  std::optional<IsoInstant> clock;
};

// The seed of match `number` (from 1) of a run: the run's own seed for the first, then a step of
// the golden ratio's 64-bit fraction for each match after it, kept to 63 bits like --seed.
uint64_t MatchSeed(uint64_t runSeed, int number);

// Plays what the options ask for, printing to `out` (reports, summaries) and `err` (progress,
// failures); the process exit status.
using HeadlessPlayer =
    std::function<int(const PlayOptions& options, std::ostream& out, std::ostream& err)>;

}  // namespace sevens::sim
