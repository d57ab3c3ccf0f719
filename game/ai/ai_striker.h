// The computer's striker: goes for the ball in the user's half, dribbles at the user's goal and
// shoots from close in; passes only to another striker ahead of it.
#pragma once

#include "game/ai/outfield_player.h"

namespace sevens {

class AI_Striker : public AI_OutfieldPlayer {
  SEVENS_COMPONENT(AI_Striker)

  AI_Striker();

  // Every player tagged "AIStriker", this one included.
  TransformList strikers;

  // Formation slots, claimed once per player and never given back.
  static inline bool Position1Available = true;
  static inline bool Position2Available = true;
  static inline bool Position3Available = true;
  static inline bool Position4Available = true;
};

}  // namespace sevens
