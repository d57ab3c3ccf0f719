// "MatchScene": the pitch, the goals, the ball, the trigger volumes, the cameras, the two teams,
// the crowd and the match screen.
#pragma once

#include "engine/core/engine.h"

namespace sevens {

// The pitch frame: the user's goal line at x = -55, the computer's at +55, touchlines at ±37.5.
struct PitchFrame {
  static constexpr float kGoalLineX = 55;
  static constexpr float kTouchlineZ = 37.5f;
  static constexpr float kGoalHalfWidth = 3.66f;
  static constexpr float kGoalHeight = 2.44f;
  static constexpr float kGoalDepth = 2.0f;
  static constexpr float kBallRadius = 0.16f;
};

void BuildMatchScene(Engine& engine);

}  // namespace sevens
