#include "game/match/pause_controller.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "engine/ui/ui_components.h"
#include "game/ads/ad_manager.h"
#include "game/ads/facade/ads_manager.h"
#include "game/control/player_position.h"
#include "game/match/audio_manager.h"
#include "game/match/cup_progress.h"
#include "game/match/game_manager.h"
#include "game/match/init_game.h"

namespace sevens {

PauseController* PauseController::Instance = nullptr;
bool PauseController::isPaused = false;

namespace {

constexpr const char* kStopTime = "StopTime";

void SetListenerVolume(Engine& engine, float volume) {
  if (auto* audio = engine.Module<AudioSystem>()) audio->setListenerVolume(volume);
}

}  // namespace

PauseController::PauseController() {
  DefineStep(kStopTime, [this] { engine().time().timeScale = 0; });
}

void PauseController::Awake() { Instance = this; }

void PauseController::Start() {
  engine().time().timeScale = 1;
  isPaused = false;
  holdStopped_ = false;
  oda = FindDialogueWatcher(engine());
  SetListenerVolume(engine(), 1);
  gameObject().SetActive(false);
}

void PauseController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void PauseController::pause() {
  Log::Info("------- pause");
  isPaused = !isPaused;
}

void PauseController::PauseClick() {
  // The players and set pieces stand still on isPaused, not on the time scale, and the time
  // scale only drops 0.8 s later, so the flag goes up with the panel. It goes through pause()
  // so the flag keeps one writer, but only when clear: a second press while the panel is up
  // must not flip it back off.
  ShowPanel();
  Invoke(kStopTime, kFreezeDelay);
  if (AdManager::instance) AdManager::instance->ShowRewardVideo(1000, AdManager::RewardType::Coins);
}

void PauseController::PauseAtOnce() {
  if (oda && oda->isOtherDialogueActive) return;
  ShowPanel();
  CancelInvoke(kStopTime);
  holdStopped_ = true;
  engine().time().timeScale = 0;
}

void PauseController::Update() {
  if (holdStopped_) engine().time().timeScale = 0;
}

void PauseController::ShowPanel() {
  if (!isPaused) pause();
  if (auto* rect = gameObject().GetComponent<UiRect>()) rect->anchoredPosition = {};
  gameObject().SetActive(true);
  SetListenerVolume(engine(), 0);
}

void PauseController::ResumeClick() {
  // A resume inside the 0.8 s before the freeze would otherwise leave the game stopped with the
  // panel gone and no way to resume it.
  CancelInvoke(kStopTime);
  holdStopped_ = false;
  isPaused = false;
  SetListenerVolume(engine(), 1);
  engine().time().timeScale = 1;
  gameObject().SetActive(false);
}

void PauseController::MenuClick() {
  const MatchExit exit = PrepareToLeaveMatch(engine());
  if (exit == MatchExit::FromFinalScreen) AdsManager::SharedObject()->ShowBanner();
  engine().LoadScene(MatchExitScene(exit));
}

void PauseController::brisaAds() { AdsManager::SharedObject()->ShowBrisaADS(); }

void PauseMatchAtOnce() {
  if (PauseController::Instance) PauseController::Instance->PauseAtOnce();
}

MatchExit PrepareToLeaveMatch(Engine& engine) {
  InitGame::matchcomplete = false;
  InitGame::halfComplete = false;
  // The pause mutes everything, the menu music included, whatever the switches say (the
  // full-time dialog only with effects on): leaving with effects off turns the sound back on
  // too, or the menus would stay silent, their music playing unheard, until the next match.
  SetListenerVolume(engine, 1);
  PauseController::isPaused = false;
  engine.time().timeScale = 1;
  PlayerPosition::PlayerTurn = !PlayerPosition::PlayerTurn;

  if (engine.activeScene().name == "FinalCeleberation") return MatchExit::FromFinalScreen;
  // A quick match played while a cup waits is not part of that cup.
  const bool cupMatch =
      !GameManager::SharedObject()->isQuickMatch && CupPending(Preferences::Current());
  if (!cupMatch) return MatchExit::MainMenu;
  PreferenceStore& store = Preferences::Current();
  const int matchNumber = store.GetInt("matchNumber");
  if (matchNumber >= 8) {
    store.SetInt("HasPendingCup", 0);
    return MatchExit::CupWon;
  }
  // After a won semi-final the final is reached again through the cup button.
  return matchNumber <= 6 ? MatchExit::NextCupMatch : MatchExit::MainMenu;
}

const char* MatchExitScene(MatchExit exit) {
  switch (exit) {
    case MatchExit::CupWon: return "FinalCeleberation";
    case MatchExit::NextCupMatch: return "MatchesScene";
    case MatchExit::FromFinalScreen:
    case MatchExit::MainMenu: return "MainMenu";
  }
  return "MainMenu";
}

}  // namespace sevens
