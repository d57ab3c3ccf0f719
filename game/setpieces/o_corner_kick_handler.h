// A computer midfielder's corner, switched on in place of its open-play component while a corner
// of either side is pending, and switching that component back on once it is over. At the
// computer's corner player1 takes it at once, to a team-mate picked at random; at the user's
// corner the midfielders stand and watch.
#pragma once

#include "game/setpieces/set_piece_handler.h"

namespace sevens {

class AI_MidfielderScript;

class OCornerKickHandler : public CornerKickHandler {
  SEVENS_COMPONENT(OCornerKickHandler)

  Handle<AI_MidfielderScript> playerScript;

  OCornerKickHandler() : CornerKickHandler("AIMidfiielder") {}
  void Start() override;
  void Update() override;
  Component* OpenPlay() const override;

  // The taker's aim, wait and kick; the receiver is chosen at the start and kept to the kick.
  Routine KickRoutine();
  RoutineId StartKickRoutine() { return StartRoutine(KickRoutine()); }
};

}  // namespace sevens
