// The pitch in world units (1 unit = 1 metre), as the match scene lays it out and the recorder,
// the report and the runner's pages read it: x along the length, the user's goal line at
// x = -55 and the computer's at +55 in both halves; z across, the touchlines at ±37.5; y up. A
// place on the ground is a Vec2 of (x, z).
#pragma once

namespace sevens {

struct PitchFrame {
  static constexpr float kGoalLineX = 55;
  static constexpr float kTouchlineZ = 37.5f;
  static constexpr float kGoalHalfWidth = 3.66f;
  static constexpr float kGoalHeight = 2.44f;
  static constexpr float kGoalDepth = 2.0f;
  static constexpr float kBallRadius = 0.16f;
};

}  // namespace sevens
