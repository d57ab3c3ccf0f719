// A user outfield player's corner, switched on in place of its `Player` while a corner of either
// side is pending. At the user's corner player1 takes it: it stands beside the corner spot with
// the follow camera behind it, walks round the ball with the stick to aim, and kicks when the
// finger leaves the on-screen button. At the computer's corner the user's players stand and watch.
#pragma once

#include <string>

#include "engine/ui/ui_types.h"
#include "game/setpieces/set_piece_handler.h"

namespace sevens {

class Player;

class PCornerKickHandler : public CornerKickHandler {
  SEVENS_COMPONENT(PCornerKickHandler)

  // The kick button's pictures, normal and pressed.
  std::string passButton;
  std::string passButtonSel;
  // A finger is on the kick button.
  bool passButtonPressed = false;
  // Top-left-origin pixels, set once when the handler first runs.
  GuiRect passButtonRect;
  Handle<Player> playerScript;

  PCornerKickHandler() : CornerKickHandler("Player") {}
  void Start() override;
  void Update() override;
  void OnGUI() override;
  Component* OpenPlay() const override;

  // The taker's run-up and kick.
  Routine KickRoutine();
  RoutineId StartKickRoutine() { return StartRoutine(KickRoutine()); }

 private:
  void TakeTheCorner();
};

}  // namespace sevens
