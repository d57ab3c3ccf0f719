// A computer midfielder: follows the ball through the middle third, passes to the midfielder
// furthest ahead and shoots from the edge of the area; takes the computer's throw-ins and
// corners through its set-piece components.
#pragma once

#include "game/ai/outfield_player.h"

namespace sevens {

class AI_MidfielderScript : public AI_OutfieldPlayer {
  SEVENS_COMPONENT(AI_MidfielderScript)

  AI_MidfielderScript();

  // Every player tagged "AIMidfiielder", this one included.
  TransformList midfielders;

  // Formation slots, claimed once per player and never given back.
  static inline bool Position1Available = true;
  static inline bool Position2Available = true;
  static inline bool Position3Available = true;
  static inline bool Position4Available = true;
};

}  // namespace sevens
