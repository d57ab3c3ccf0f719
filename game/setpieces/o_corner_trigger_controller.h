// Behind the computer's goal line: a corner for the user when a computer player (or no one)
// touched the ball last, otherwise a goal kick for the computer's keeper.
#pragma once

#include "game/setpieces/corner_trigger_controller.h"

namespace sevens {

class OCornerTriggerController : public CornerTriggerController {
  SEVENS_COMPONENT(OCornerTriggerController)
  OCornerTriggerController();
};

}  // namespace sevens
