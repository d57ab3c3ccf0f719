// A user outfield player's throw-in, switched on in place of its `Player` while a throw-in of
// either side is pending. At the user's throw-in player1 stands on the touchline with the ball in
// its hand, turns with the stick within a sector facing the pitch, and throws when the finger
// leaves the on-screen button, or by itself once it has stood there 5 s. At the computer's
// throw-in the user's players stand at their spots and watch.
#pragma once

#include <string>

#include "engine/ui/ui_types.h"
#include "game/setpieces/set_piece_handler.h"

namespace sevens {

class Player;

class PlayerFoulHandler : public FoulHandler {
  SEVENS_COMPONENT(PlayerFoulHandler)

  // The throw button's pictures, normal and pressed.
  std::string passButton;
  std::string passButtonSel;
  // A finger is on the throw button.
  bool passButtonPressed = false;
  // Top-left-origin pixels, set once when the handler first runs.
  GuiRect passButtonRect;
  Handle<Player> playerScript;
  // Seconds since the thrower took its place.
  float foulTime = 0;

  // The thrower throws by itself once it has stood this long.
  static constexpr float kAutoThrowAfter = 5;
  // Turning speed of the aim, in degrees per second.
  static constexpr float kAimSpeed = 40;

  PlayerFoulHandler() : FoulHandler("Player") {}
  void Start() override;
  void Update() override;
  void OnGUI() override;
  Component* OpenPlay() const override;

  // The throw: once per throw-in however often it is started.
  Routine ThrowRoutine();
  RoutineId StartThrowRoutine() { return StartRoutine(ThrowRoutine()); }

  // Whether the thrower on the touchline at `touchlineZ`, facing `yaw` (degrees), may turn
  // further left (yaw decreasing) or right (yaw increasing).
  static bool MayTurnLeft(float touchlineZ, float yaw);
  static bool MayTurnRight(float touchlineZ, float yaw);

 private:
  void TakeTheThrowIn(const GameManager& record);
};

}  // namespace sevens
