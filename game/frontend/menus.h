// The main menu and the game-mode screen. The mode buttons are where a new match gets its kind
// (the record's isQuickMatch and OneGoalMatch), its first half and the user's kick-off.
#pragma once

#include "engine/core/component.h"

namespace sevens {

// "MainMenu": play, the music and effects switches, more games, rate.
class MenuPageHandler : public Component {
  SEVENS_COMPONENT(MenuPageHandler)

  static MenuPageHandler* Instance;
  // The two pictures of each switch; the one for the switch's state is shown.
  Handle<GameObject> MusicOn;
  Handle<GameObject> MusicOff;
  Handle<GameObject> SFXOn;
  Handle<GameObject> SFXOff;

  MenuPageHandler();
  void Awake() override;
  void OnDestroy() override;

  void PlayBtnClick();
  void MoreGamesBtnClick();
  void RateClick();
  void MusicCick();
  void SFXClick();

 private:
  void ShowMusicSwitch();
  void ShowSFXSwitch();
};

// "GameSelectionScene": quick match, single match or the cup.
class GameSelectionHandler : public Component {
  SEVENS_COMPONENT(GameSelectionHandler)

  static GameSelectionHandler* Instance;

  void Awake() override;
  void OnDestroy() override;

  // Against a drawn team; the first goal wins.
  void QuickMatchBtnClick();
  // Two timed halves against a chosen team.
  void SingleMatchBtnClick();
  // The pending cup's fixtures, or a new cup from the team selection.
  void InternationCupBtnClick();
  void BackClick();
};

// The older main menu: the back key shows or hides its quit dialog, and the game is silent while
// the dialog is up.
class GUI_MainMenu : public Component {
  SEVENS_COMPONENT(GUI_MainMenu)

  Handle<GameObject> quitDialog;

  void Start() override;
  void Update() override;
};

// The main menu's exit pop-up: the back key opens it with its box sliding in and its buttons
// springing up, and closes it again.
class ExitPopUp : public Component {
  SEVENS_COMPONENT(ExitPopUp)

  static ExitPopUp* instance;
  // The exit panel.
  Handle<GameObject> ExitInNoNet;
  // Its box.
  Handle<GameObject> PopUp;
  Handle<GameObject> YesBtn;
  Handle<GameObject> NoBtn;
  bool isNativeExtiOpened = false;

  static constexpr float kSlideFrom = 1000;
  static constexpr float kSlideTime = 0.4f;
  static constexpr float kButtonTime = 0.5f;
  static constexpr float kYesDelay = 0.4f;
  static constexpr float kNoDelay = 0.5f;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void YesClick();
  void NoClick();

 private:
  void Open();
  void Close();
};

}  // namespace sevens
