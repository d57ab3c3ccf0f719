// The volumes beyond each touchline. When the ball crosses one, the side that did not touch it
// last gets a throw-in from the point where it went out; the ball itself rolls on until the
// thrower takes it in hand. A crossing while a throw-in is pending is ignored.
#pragma once

#include "engine/core/component.h"

namespace sevens {

class BallScript;

class FoulTriggerController : public Component {
  SEVENS_COMPONENT(FoulTriggerController)

  Handle<BallScript> ballScript;

  // The throw-in points lie on the touchlines, this far from the halfway line along x.
  static constexpr float kTouchlineZ = 37.5f;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace sevens
