// A user player's two kick-off spots: one for when the user's side kicks off, one for when the
// computer does. The class-wide flags say who takes the next kick-off and whether the user has
// asked for the kick-off pass; they outlive the match scene.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace sevens {

class Player;

class PlayerPosition : public Component {
  SEVENS_COMPONENT(PlayerPosition)

  // The user's side takes the next kick-off.
  static inline bool PlayerTurn = true;
  // The pass button was pressed before the kick-off; the kick-off pass consumes it.
  static inline bool FirstPassClick = false;

  // The player whose spots these are; where it stands before the first frame is its spot when
  // the user kicks off.
  Handle<GameObject> InitialPositonTransform;
  // Marks its spot when the computer kicks off.
  Handle<GameObject> SecondaryPositonTransform;
  Vec3 InitialPosition;
  Vec3 SecondaryPosition;
  Handle<Player> playerScript;
  // The teammate who receives the kick-off pass.
  Handle<GameObject> passingPlayer;
  Handle<GameObject> ball;

  // The kick-off taker stands this close to the ball to be offered the pass.
  static constexpr float kTakerReach = 1.5f;
  static constexpr float kKickOffPass = 1200;

  void Start() override;
  void Update() override;

  // The user's kick-off pass: only before a user kick-off, only by a taker at the ball.
  void FirstPass();
};

}  // namespace sevens
