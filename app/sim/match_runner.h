// Whole matches played headless with the autopilot on the user's side: one after another as a
// person would play them, from the launch through the menus, the kick-off screen, both halves
// and the dialogs.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/sim/headless_game.h"
#include "app/sim/match_report.h"
#include "app/sim/play_options.h"
#include "app/sim/soak.h"
#include "engine/core/random.h"

namespace sevens::sim {

struct MatchOutcome {
  MatchReport report;
  // What broke, if an invariant did, and on which frame of the run.
  std::optional<std::string> failure;
  int64_t failureFrame = 0;
};

// A digest of the match record (score, half, flags, teams) and every object's name, active flag,
// position and rotation.
uint64_t StateHash(Engine& engine);

class MatchRunner {
 public:
  // Plays on `game` with the mode, skill, teams and half length of `options`; the seed of the
  // options draws whatever they leave open.
  MatchRunner(HeadlessGame& game, const PlayOptions& options);

  // Plays the next match to its full-time dialog (or until it is given up), checking the
  // invariants after every frame. `last` leaves the dialog up afterwards.
  MatchOutcome PlayMatch(bool last);

  // PlayMatch in steps: Begin leaves the last match and heads for the next; Step plays one
  // frame and says whether the match goes on; End reads the result.
  void Begin();
  bool Step();
  MatchOutcome End(bool last);

  // The invariants are checked after every frame unless switched off (for timing).
  void setChecks(bool checks) { checks_ = checks; }
  // Collects the duration in µs of every frame played from live play to live play.
  void setFrameSamples(std::vector<double>* samples) { samples_ = samples; }
  // Keeps the same frames in `profile`, which the engine must be measuring into.
  void setFrameProfile(FrameProfile* profile) { profile_ = profile; }
  int64_t frames() const { return frames_; }
  // The user's team, drawn by the seed unless the options named it.
  int team() const { return plan_.team; }

 private:
  void Frame(MatchOutcome& outcome);
  double MatchTimeLimit() const;

  HeadlessGame& game_;
  PlayOptions options_;
  Random draw_;
  AutopilotPlan plan_;
  std::unique_ptr<Autopilot> autopilot_;
  MatchObserver observer_;
  InvariantChecker checker_;
  Subscription loads_;
  int64_t firstHalves_ = 0;
  bool booted_ = false;
  bool checks_ = true;
  std::vector<double>* samples_ = nullptr;
  FrameProfile* profile_ = nullptr;
  int64_t frames_ = 0;
  // The match under way.
  MatchOutcome outcome_;
  int64_t firstHalvesBefore_ = 0;
  bool begun_ = false;
  double start_ = 0;
  std::string lastScene_;
};

// The user's team of a run that names none: the first draw of the run's seed, as the first
// match's own launch draws it.
int RunTeam(const PlayOptions& options);

// The whole command: whole runs, the benchmark or the soak, as the options ask.
int PlayHeadless(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace sevens::sim
