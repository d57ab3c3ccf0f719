#include "game/match/goal_triggers.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ads/ad_manager.h"
#include "game/control/player_position.h"
#include "game/match/audio_manager.h"
#include "game/match/ball_script.h"
#include "game/match/game_manager.h"
#include "game/match/game_ui_handler.h"
#include "game/match/goal_celebration.h"
#include "game/match/init_game.h"

namespace sevens {
namespace {

constexpr double kAdDelay = 2;
constexpr double kFinishDelay = 2;
constexpr double kFinishAdDelay = 0.5;

void HideActionButtons() {
  GameUIHandler* ui = GameUIHandler::Instance;
  if (!ui) return;
  for (const Handle<GameObject>* button :
       {&ui->SprintBtnObj, &ui->PassBtnObj, &ui->ShootBtnObj, &ui->TackleBtnObj}) {
    if (*button) (*button)->SetActive(false);
  }
}

void ShowAd() {
  if (AdManager::instance) AdManager::instance->ShowAd();
}

const char* TrueOrFalse(bool v) { return v ? "True" : "False"; }

// Both ends finish a one-goal match the same way, with the same log line.
void FinishOneGoalMatch(Component& controller) {
  Log::Error("quickmatch finish call from PGT Controller");
  if (InitGame::Instance) InitGame::Instance->QuickMatchFinish();
  controller.Invoke("ShowAd", kFinishAdDelay);
}

// The score stands once the whistle has gone, and in a one-goal match once its goal has counted:
// that goal decided the match, and a ball crossing a line in the two seconds before the full-time
// dialog (such as the deciding ball, carried back into the net by the keeper who took it there)
// is no goal.
bool ScoreSettled() {
  const GameManager& record = *GameManager::SharedObject();
  if (record.OneGoalMatch && record.playerTeamGoals + record.opponentTeamGoals > 0) return true;
  return InitGame::Instance && InitGame::Instance->whistleBlown();
}

Handle<BallScript> FindBall(Engine& engine) {
  GameObject* ball = engine.FindWithTag("TheSoccerBall");
  return ball ? ball->GetComponent<BallScript>() : nullptr;
}

}  // namespace

PGTController::PGTController() {
  DefineStep("ShowAd", ShowAd);
  DefineStep("FinishMatch", [this] { FinishMatch(); });
}

void PGTController::Start() { ballScript = FindBall(engine()); }

void PGTController::OnTriggerEnter(Collider&) {
  if (ScoreSettled()) return;
  const double now = engine().time().time;
  if (!(now - lastTriggerTime > kRepeatGuard)) return;
  HideActionButtons();
  GoalCeleberationManager::PlayCeleberation(1);
  if (ballScript) ballScript->isKicked = false;
  lastTriggerTime = now;

  GameManager* record = GameManager::SharedObject();
  record->opponentTeamGoals += 1;
  record->IsGameReady = false;
  PlayerPosition::PlayerTurn = true;
  if (ballScript) ballScript->PlaceOnInitialPositon();
  if (starterPlayer) {
    if (auto* spots = starterPlayer->GetComponent<PlayerPosition>()) spots->setEnabled(true);
  }
  AudioManager::PlayOnGoalRoar();
  Log::Info(std::string("PGT Controller Finish is OneGoalMatch=") +
            TrueOrFalse(record->OneGoalMatch));
  Invoke(record->OneGoalMatch ? "FinishMatch" : "ShowAd", kAdDelay);
}

void PGTController::FinishMatch() { FinishOneGoalMatch(*this); }

OGTController::OGTController() {
  DefineStep("CountGoal", [this] { CountGoal(); });
  DefineStep("ShowAd", ShowAd);
  DefineStep("FinishMatch", [this] { FinishMatch(); });
  DefineStep("StartPlay", [this] { StartPlay(); });
}

void OGTController::Start() { ballScript = FindBall(engine()); }

void OGTController::OnTriggerEnter(Collider&) {
  if (ScoreSettled()) return;
  AudioManager::PlayOnGoalRoar();
  Invoke("CountGoal", kCountDelay);
}

void OGTController::CountPendingGoal() {
  if (!IsInvoking("CountGoal")) return;
  CancelInvoke("CountGoal");
  CountGoal();
}

void OGTController::CountGoal() {
  if (ScoreSettled()) return;
  const double now = engine().time().time;
  // The guard between counts is the count's own delay, not a second: an entry made before the
  // last count is that goal's ball still in the net, or in the hands of a keeper who caught it
  // there, and its count, 1.5 s after it, came 1.1 s after the first and gave one shot two goals.
  if (!(now - lastTriggerTime >= kCountDelay)) return;
  HideActionButtons();
  GoalCeleberationManager::PlayCeleberation(0);
  if (ballScript) ballScript->isKicked = false;
  lastTriggerTime = now;

  GameManager* record = GameManager::SharedObject();
  record->playerTeamGoals += 1;
  record->IsGameReady = false;
  PlayerPosition::PlayerTurn = false;
  Log::Info(std::string("OGT Controller Finish is OneGoalMatch=") +
            TrueOrFalse(record->OneGoalMatch));
  if (record->OneGoalMatch) {
    // The ball stays in the net behind the full-time dialog.
    Invoke("FinishMatch", kFinishDelay);
    return;
  }
  if (ballScript) ballScript->PlaceOnInitialPositon();
  Invoke("StartPlay", kRestartDelay);
  Invoke("ShowAd", kAdDelay);
}

void OGTController::FinishMatch() { FinishOneGoalMatch(*this); }

void OGTController::StartPlay() {
  Log::Error("OGT startPlay");
  Log::Error("call game ready true");
  GameManager::SharedObject()->IsGameReady = true;
}

}  // namespace sevens
