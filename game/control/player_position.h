// A user player's two kick-off spots: one for when the user's side kicks off, one for when the
// computer does. The class-wide flags say who takes the next kick-off and whether the user has
// asked for the kick-off pass; they outlive the match scene.
#pragma once

#include "engine/core/component.h"

namespace sevens {

class PlayerPosition : public Component {
  SEVENS_COMPONENT(PlayerPosition)

  // The user's side takes the next kick-off.
  static inline bool PlayerTurn = true;
  // The pass button was pressed before the kick-off; the kick-off pass consumes it.
  static inline bool FirstPassClick = false;
};

}  // namespace sevens
