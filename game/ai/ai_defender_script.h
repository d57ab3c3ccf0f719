// A computer defender: holds the line in front of its own goal, goes for any ball that comes
// near, passes back into the team or clears the ball long.
#pragma once

#include "game/ai/outfield_player.h"

namespace sevens {

class AI_DefenderScript : public AI_OutfieldPlayer {
  SEVENS_COMPONENT(AI_DefenderScript)

  AI_DefenderScript();

  // Every player tagged "AIDefender", this one included, then every one tagged "AIMidfiielder":
  // the defender passes to either.
  TransformList defenders;
  TransformList midfielders;

  // Formation slots, claimed once per player and never given back.
  static inline bool Position1Available = true;
  static inline bool Position2Available = true;
  static inline bool Position3Available = true;
};

}  // namespace sevens
