// The controls panel of the match screen. Its buttons do not act on the players: they raise
// flags that the controlled user player consumes on a later frame. It also carries the handlers
// of the pause button and of the end-of-half dialogs' buttons.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_components.h"
#include "game/match/other_dialogues_active.h"

namespace sevens {

class GameUIHandler : public Component {
  SEVENS_COMPONENT(GameUIHandler)

  static GameUIHandler* Instance;
  // Shown and hidden by the user players, the kick-off and the goal triggers.
  Handle<GameObject> PassBtnObj;
  Handle<GameObject> SprintBtnObj;
  Handle<GameObject> ShootBtnObj;
  Handle<GameObject> TackleBtnObj;
  bool touchCancelled = false;
  // Held, for as long as the button is down.
  bool SprintBtnPressed = false;
  // Presses waiting for the controlled player.
  bool PassBtnPressed = false;
  bool ShootBtnPressed = false;
  bool TackleBtnPressed = false;
  // Read-outs of the stick, written by the user players.
  Handle<UiText> JoystickX;
  Handle<UiText> JoystickY;
  Handle<OtherDialoguesActive> oda;

  GameUIHandler();
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void PassBtnClick(bool IsPressed);
  void SprintBtnClick(bool IsPressed);
  void ShootBtnClick(bool IsPressed);
  void TackleBtnClick(bool IsPressed);
  void PauseBtnClick();
  void PlaySecondHalfBtnClick();
  void FinishMenuBtnClick();
};

}  // namespace sevens
