/*
 * Turns button events of the match screen into flags, banner changes and scene loads. The action
 * buttons only store their state, while the pause and dialog handlers act at once. Handlers that
 * leave the scene prepare the shared match state before they request the load.
 */
#include "game/match/game_ui_handler.h"

#include "engine/core/engine.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_manager.h"
#include "game/control/player_position.h"
#include "game/match/game_manager.h"
#include "game/match/init_game.h"
#include "game/match/pause_controller.h"

namespace sevens {

GameUIHandler* GameUIHandler::Instance = nullptr;

namespace {

constexpr const char* kShowAd = "ShowAd";

void ShowBanner() {
  if (AdController::instance) AdController::instance->bannershow();
}

void HideBanner() {
  if (AdController::instance) AdController::instance->bannerhide();
}

}  // namespace

GameUIHandler::GameUIHandler() {
  // Registered by name here so that the Invoke in Start can reach it. The ad manager is looked up
  // when the step runs, not when it is defined.
  DefineStep(kShowAd, [] {
    if (AdManager::instance) AdManager::instance->ShowAd();
  });
}

void GameUIHandler::Awake() { Instance = this; }

void GameUIHandler::Start() {
  HideBanner();
  touchCancelled = true;
  oda = FindDialogueWatcher(engine());
  if (AdManager::instance) AdManager::instance->RunActions(AdManager::PageType::InGame, 1, 0);
  Invoke(kShowAd, 0.5);
}

void GameUIHandler::OnDestroy() {
  // The check keeps a newer panel registered if its Awake ran before this one is destroyed.
  if (Instance == this) Instance = nullptr;
}

void GameUIHandler::PassBtnClick(bool IsPressed) {
  // A release arrives here too, with false, and clears a press that has not been consumed yet.
  PassBtnPressed = IsPressed;
  // Before the kick-off the pass button takes the kick-off pass.
  if (IsPressed && !GameManager::SharedObject()->IsGameReady) PlayerPosition::FirstPassClick = true;
}

void GameUIHandler::SprintBtnClick(bool IsPressed) { SprintBtnPressed = IsPressed; }

void GameUIHandler::ShootBtnClick(bool IsPressed) { ShootBtnPressed = IsPressed; }

void GameUIHandler::TackleBtnClick(bool IsPressed) { TackleBtnPressed = IsPressed; }

void GameUIHandler::PauseBtnClick() {
  // The click is dropped before the banner is touched. Without a watcher the pause goes ahead.
  if (oda && oda->isOtherDialogueActive) return;
  ShowBanner();
  if (PauseController::Instance) PauseController::Instance->PauseClick();
}

void GameUIHandler::PlaySecondHalfBtnClick() {
  InitGame::halfComplete = false;
  HideBanner();
  // The computer kicks off the second half.
  PlayerPosition::PlayerTurn = false;
  GameManager* record = GameManager::SharedObject();
  // Only the clock and the half change; the goals stay in the record, so the score carries over.
  record->GameTime = 0;
  record->IsFirstHalf = false;
  // A cup match shows its kick-off screen again between the halves.
  engine().LoadScene(record->isQuickMatch ? "MatchScene" : "KickOffScene");
}

void GameUIHandler::FinishMenuBtnClick() {
  ShowBanner();
  // The way out is determined once, so the banner choice and the scene loaded below always agree.
  const MatchExit exit = PrepareToLeaveMatch(engine());
  // The cup's fixture screen has no banner; every other way out keeps it up.
  if (exit == MatchExit::NextCupMatch) {
    HideBanner();
  } else {
    ShowBanner();
  }
  engine().LoadScene(MatchExitScene(exit));
}

}  // namespace sevens
