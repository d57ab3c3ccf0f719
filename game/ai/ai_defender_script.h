// The computer's defenders: they hold the line in front of their goal and clear the ball.
#pragma once

#include "engine/core/component.h"

namespace sevens {

class AI_DefenderScript : public Component {
  SEVENS_COMPONENT(AI_DefenderScript)

  // The ball spins while a defender carrying it runs.
  bool isMoving = false;
};

}  // namespace sevens
