// What happened in a match, as a spectator would count it: the observer looks at the scene after
// every frame (the ball's owner and its side, the shot-in-flight flag, the match record's
// set-piece flags, the keepers' goal-kick components) and never changes anything.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/engine.h"

namespace sevens::sim {

struct SideStats {
  int goals = 0;
  // Shots: a shot-in-flight flag going up after this side touched the ball last.
  int shots = 0;
  // Passes that reached a team-mate: the ball left one of the side's players during play and
  // the next to take it was another of them, with no shot in between.
  int passes = 0;
  // The ball taken straight from an opponent's feet.
  int tackles = 0;
  int corners = 0;
  int throwIns = 0;
  int goalKicks = 0;
  // Catches by this side's keeper.
  int saves = 0;
};

struct MatchReport {
  std::string mode;
  uint64_t seed = 0;
  int skill = 0;
  std::string userTeam;
  std::string computerTeam;
  SideStats user;
  SideStats computer;
  // The user's share of the time one side or the other had the ball during play, 0..1.
  double possession = 0.5;
  // Game time from the first kick-off scene to the full-time dialog, both halves.
  double seconds = 0;
  int64_t frames = 0;
  // The full-time dialog came up; false when the runner gave up on the match.
  bool finished = false;
  // A digest of the whole scene when the match ended, for telling two runs apart.
  uint64_t stateHash = 0;
};

// The digest as 16 hexadecimal digits.
std::string HashText(uint64_t hash);

// One line for people: "Brazil 2 - 1 Spain  possession 54% | shots 6-4 ...".
std::string FormatReport(const MatchReport& report);
nlohmann::json ReportJson(const MatchReport& report);

class MatchObserver {
 public:
  // Zeroes the counts for a new match.
  void BeginMatch();
  // Call after every frame that the match scene is the active scene.
  void Observe(Engine& engine);
  // Teams and score from the match record, counts from what was observed.
  MatchReport Report() const;

 private:
  enum class Side { None, User, Computer };
  // Which side holds the ball when `owner` has it.
  static Side SideOf(const GameObject* owner);
  SideStats& Stats(Side side) { return side == Side::User ? user_ : computer_; }

  SideStats user_, computer_;
  int64_t userFrames_ = 0, computerFrames_ = 0;
  int64_t frames_ = 0;
  double seconds_ = 0;

  // Last frame's view of the scene.
  Handle<GameObject> owner_;
  bool kicked_ = false;
  bool flags_[4] = {};
  // The keepers' goal-kick components as last seen, and whether each was enabled; a component
  // of a newly loaded scene counts from disabled.
  Handle<Component> goalKick_[2];
  bool goalKickOn_[2] = {};
  // The player who let the ball go during play, until someone takes it.
  Handle<GameObject> releaser_;
  Side releaserSide_ = Side::None;
  double lastShot_[2] = {-1e9, -1e9};
};

}  // namespace sevens::sim
