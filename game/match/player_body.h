// The body of an outfield player: a capsule that a free ball bounces off while play is live. A
// ball that touches it takes the player's tag as its last owner's, as a take would, so the lines
// give the restart against the side that touched the ball last. The goal and line volumes never
// see it: they are there for the ball alone.
#pragma once

#include "engine/core/component.h"

namespace sevens {

class BallScript;
class CapsuleCollider;

class PlayerBody : public Component {
  SEVENS_COMPONENT(PlayerBody)

  // Slimmer than a take's reach (0.5 from the feet to the ball's centre), so a player can still
  // reach a ball that rests against him.
  static constexpr float kRadius = 0.3f;
  static constexpr float kHeight = 1.8f;
  // Lively, as a ball off a shin is: with the ball's own 0.5, a deflection keeps 0.7 of the
  // speed it had into the body, and a glancing one carries on towards the lines.
  static constexpr float kBounciness = 0.9f;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;

  // Whether the body stands in the ball's way at the moment.
  bool solid() const;

 private:
  Handle<CapsuleCollider> capsule_;
  Handle<BallScript> ball_;
  // This player let the ball go and it has not yet left him: his own body must not stop the
  // kick or pass it is making.
  bool releasing_ = false;
  // Game time until which the last set piece's delivery passes through.
  double deliveredUntil_ = -1;
};

}  // namespace sevens
