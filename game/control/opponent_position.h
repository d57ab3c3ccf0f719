// A computer striker's two kick-off spots, and the computer's kick-off: while the computer is to
// kick off, play restarts by itself as soon as the striker stands on its spot, unless the
// computer's keeper has the ball in his hands or is about to take his goal kick: that stoppage
// is his, and his kick ends it.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace sevens {

class AI_Striker;
class BallScript;
class OpponentGolieKick;

class OpponentPosition : public Component {
  SEVENS_COMPONENT(OpponentPosition)

  // The striker; where it stands before the first frame is its spot when the user kicks off.
  Handle<GameObject> InitialPositonTransform;
  // Marks its spot when the computer kicks off.
  Handle<GameObject> SecondaryPositonTransform;
  Vec3 InitialPosition;
  Vec3 SecondaryPosition;
  // The striker's own component, whose `InitialPosition` is the spot it walks back to; found on
  // InitialPositonTransform when the scene leaves it unset.
  Handle<AI_Striker> playerScript;

  static constexpr float kOnSpot = 1;

  void Start() override;
  void FixedUpdate() override;

 private:
  bool ComputerKeeperHoldsBall() const;

  Handle<BallScript> ball_;
  Handle<OpponentGolieKick> keeperKick_;
};

}  // namespace sevens
