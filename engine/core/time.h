// Game time, frame time and the time scale. Accumulated times are doubles so long soak runs do
// not drift; a time scale of 0 stops game time, frame time and everything that waits on them.
#pragma once

#include <cstdint>

namespace sevens {

struct Time {
  // Scaled game time since the engine started, in seconds.
  double time = 0;
  // Scaled duration of this frame (inside a physics step: the fixed step).
  float deltaTime = 0;
  double unscaledTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  // Game time at the current physics step.
  double fixedTime = 0;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
  // Physics steps beyond this per frame are dropped, so a stall does not snowball.
  int maxFixedStepsPerFrame = 5;
};

}  // namespace sevens
