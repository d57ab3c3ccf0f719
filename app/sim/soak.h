// The soak run's checks: what must hold after every frame of a match however it is played, and
// the resident memory of the process, which must not grow from match to match.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/math/vec.h"

namespace sevens::sim {

class InvariantChecker {
 public:
  // Play may stand still this long outside the dialogs before the run counts it as stuck.
  static constexpr double kLongestStoppage = 60;
  // While play runs, the ball must get further than this from where it was within that time:
  // a ball that stays put in live play is a match that no side can go on with.
  static constexpr float kStuckBallReach = 2;
  static constexpr double kLongestStuckBall = 20;
  // A corner or throw-in flag must come down within this time.
  static constexpr double kLongestSetPiece = 15;

  // Call after every frame; what broke, or nothing.
  std::optional<std::string> Check(Engine& engine);

 private:
  struct Box {
    Vec3 min, max;
  };
  // Everything solid that does not move (pitch, boards, stands, goals): the ball must stay
  // inside it.
  static std::optional<Box> StadiumOf(Engine& engine);

  std::optional<Box> stadium_;
  // Which scene the stadium was measured in: the ball of a new scene counts against a new one.
  uint64_t ballId_ = 0;
  double stoppedSince_ = -1;
  Vec3 stillAt_;
  double stillSince_ = -1;
  double flagSince_[4] = {-1, -1, -1, -1};
};

// The process's resident memory now, in bytes; 0 where the platform does not say.
uint64_t ResidentBytes();
// The most the process has held resident so far, in bytes; 0 where the platform does not say.
uint64_t PeakResidentBytes();

// Watches the resident memory at the end of each match. The first matches fill the allocator's
// pools and the game's caches; after them the memory must stay within a margin of where it was.
class MemoryWatch {
 public:
  static constexpr int kWarmUpMatches = 5;
  static constexpr uint64_t kMargin = 24ull << 20;

  // After each match; what broke, or nothing.
  std::optional<std::string> AfterMatch(uint64_t residentBytes);
  uint64_t baseline() const { return baseline_; }

 private:
  int matches_ = 0;
  uint64_t baseline_ = 0;
};

}  // namespace sevens::sim
