// What a match looked like, kept small enough to hold a thousand of: where each team stood, where
// the ball went, who had it minute by minute, and the events in order. The match recorder fills
// it during live play; the report picture, the headless runner's pages and the exports read it.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace sevens {

enum class TeamSide : uint8_t { None, User, Computer };

enum class MatchEventType : uint8_t {
  KickOff,
  Pass,
  Shot,
  Tackle,
  Save,
  Goal,
  Corner,
  ThrowIn,
  GoalKick,
  HalfTime,
  FullTime,
};

// "kick-off", "pass", "shot", "tackle", "save", "goal", "corner", "throw-in", "goal kick",
// "half time", "full time".
const char* MatchEventName(MatchEventType type);
const char* TeamSideName(TeamSide side);

struct MatchEvent {
  MatchEventType type = MatchEventType::KickOff;
  TeamSide side = TeamSide::None;
  // Game seconds since the match's first half began.
  double time = 0;
  // 1 or 2.
  int period = 1;
  // The match clock, in clock seconds of the half.
  int clock = 0;
  // Where the ball was, on the pitch (x along the length, z across); for a goal, where it
  // crossed the line.
  Vec2 at;
  // A goal: where it came from, the ball's place at the scoring side's last shot (or, with no
  // shot, the last time one of its players let the ball go) in the 8 s before it crossed the
  // line; elsewhere the same as `at`.
  Vec2 from;
};

struct MatchSummary {
  // 5-unit cells over the pitch: 22 along its length, 15 across.
  static constexpr int kGridX = 22;
  static constexpr int kGridZ = 15;
  using HeatGrid = std::array<uint32_t, kGridX * kGridZ>;

  // Who had the ball in one clock minute of one half, in frames of live play.
  struct Minute {
    int period = 1;
    int minute = 0;
    uint32_t user = 0;
    uint32_t computer = 0;
  };

  std::string userTeam;
  std::string computerTeam;
  int userGoals = 0;
  int computerGoals = 0;
  bool quickMatch = false;
  // Frames of each outfield player of the side in each cell, live play only; [0] the user's.
  std::array<HeatGrid, 2> heat{};
  // The ball's place every kBallPathStep seconds of live play.
  static constexpr double kBallPathStep = 0.25;
  std::vector<Vec2> ballPath;
  std::vector<Minute> possession;
  std::vector<MatchEvent> events;
  // Game seconds and frames recorded in the match scene, both halves.
  double seconds = 0;
  int64_t frames = 0;
  int64_t liveFrames = 0;

  // The cell of a pitch position, clamped onto the pitch.
  static int Cell(Vec2 at);
  void AddPosition(TeamSide side, Vec2 at);
  // A frame of live play in which `side` had the ball (None: nobody did).
  void AddPossession(int period, int minute, TeamSide side);

  // The user's share of the frames one side or the other had the ball, 0..1 (0.5 with none).
  double UserPossession() const;
  int Count(MatchEventType type, TeamSide side) const;
};

nlohmann::json SummaryJson(const MatchSummary& summary);

}  // namespace sevens
