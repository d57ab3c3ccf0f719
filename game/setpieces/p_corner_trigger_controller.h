// Behind the user's goal line: a corner for the computer when a user player touched the ball
// last, otherwise a goal kick for the user's keeper.
#pragma once

#include "game/setpieces/corner_trigger_controller.h"

namespace sevens {

class PCornerTriggerController : public CornerTriggerController {
  SEVENS_COMPONENT(PCornerTriggerController)
  PCornerTriggerController();
};

}  // namespace sevens
