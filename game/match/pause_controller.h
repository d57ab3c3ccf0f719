// The pause panel of the match screen: brings the panel up, silences the game and stops the
// clock, and puts it all back on resume. Also the way out of a paused or finished match, shared
// with the dialogs' menu button.
#pragma once

#include "engine/core/component.h"
#include "game/match/other_dialogues_active.h"

namespace sevens {

class PauseController : public Component {
  SEVENS_COMPONENT(PauseController)

  static PauseController* Instance;
  // The user's players, the kick-off, the joystick and the set pieces stand still while it is set.
  static bool isPaused;
  Handle<OtherDialoguesActive> oda;

  // Game time between the panel coming up and the game stopping.
  static constexpr double kFreezeDelay = 0.8;

  PauseController();
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Flips isPaused.
  void pause();
  void PauseClick();
  // For a screen the player can no longer see (a hidden page, a phone turned away): the panel up
  // and the game stopped now rather than after the delay, without the press's banner and
  // rewarded video, which are the player's to call up. It stays stopped until the player
  // resumes, even if a full-screen ad that was up gives back the time scale it found on close.
  // Nothing happens once a half has ended: its dialog already holds the play.
  void PauseAtOnce();
  void ResumeClick();
  void MenuClick();
  void brisaAds();

 private:
  void ShowPanel();
  bool holdStopped_ = false;
};

// The platform's call for a screen the player can no longer see: a running match pauses at once
// (PauseAtOnce); anywhere else nothing happens, as menus simply wait.
void PauseMatchAtOnce();

// Where the menu buttons of a paused or finished match lead.
enum class MatchExit { FromFinalScreen, CupWon, NextCupMatch, MainMenu };

// What every menu button does before leaving a match (clock flags cleared, sound back when
// effects are on, unpaused, PlayerTurn inverted, a won cup no longer pending); says where to go.
MatchExit PrepareToLeaveMatch(Engine& engine);
const char* MatchExitScene(MatchExit exit);

}  // namespace sevens
