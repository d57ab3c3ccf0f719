// A computer midfielder's throw-in, switched on in place of its open-play component while a
// throw-in of either side is pending, and switching that component back on once it is over. At
// the computer's throw-in player1 takes the ball in hand on the touchline and throws it at once
// to a team-mate picked at random; at the user's throw-in the midfielders stand and watch.
#pragma once

#include "game/setpieces/set_piece_handler.h"

namespace sevens {

class AI_MidfielderScript;

class OpponentFoulHandler : public FoulHandler {
  SEVENS_COMPONENT(OpponentFoulHandler)

  Handle<AI_MidfielderScript> playerScript;

  // The thrower is put back on the throw-in point once it is further from it than this.
  static constexpr float kThrowerLeash = 0.5f;

  OpponentFoulHandler() : FoulHandler("AIMidfiielder") {}
  void Start() override;
  void Update() override;
  Component* OpenPlay() const override;

  // The throw: once per throw-in however often it is started; the receiver is chosen at the
  // start and the thrower faces it until the ball leaves.
  Routine ThrowRoutine();
  RoutineId StartThrowRoutine() { return StartRoutine(ThrowRoutine()); }
};

}  // namespace sevens
