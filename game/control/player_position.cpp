/*
 * Keeps a user player's two kick-off spots and takes the user's kick-off. Each frame it hands the
 * player the spot that fits whose turn it is, and Player runs there while play is stopped. Once
 * the taker is within reach of the ball the pass button appears, and a pending request pushes the
 * ball and makes play live.
 */
#include "game/control/player_position.h"

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "game/control/player.h"
#include "game/match/audio_manager.h"
#include "game/match/game_manager.h"
#include "game/match/game_ui_handler.h"
#include "game/match/pause_controller.h"

namespace sevens {

void PlayerPosition::Start() {
  if (InitialPositonTransform) {
    // The spot is read from the player's own object, so it has to be taken here, before the player
    // walks away from it.
    InitialPosition = InitialPositonTransform->transform().position();
    playerScript = InitialPositonTransform->GetComponent<Player>();
  }
  if (SecondaryPositonTransform) {
    SecondaryPosition = SecondaryPositonTransform->transform().position();
  }
  ball = engine().FindWithTag("TheSoccerBall");
}

void PlayerPosition::Update() {
  if (playerScript)
    playerScript->initialPosition = PlayerTurn ? InitialPosition : SecondaryPosition;

  if (!PauseController::isPaused && PlayerTurn && !GameManager::SharedObject()->IsGameReady &&
      ball && Distance(transform().position(), ball->transform().position()) < kTakerReach) {
    // Hidden again by the user players once play is live.
    if (GameUIHandler* ui = GameUIHandler::Instance; ui && ui->PassBtnObj) {
      ui->PassBtnObj->SetActive(true);
    }
  }

  // Whichever taker runs first uses the request up, whether or not its pass happens.
  if (FirstPassClick) {
    FirstPass();
    FirstPassClick = false;
  }
}

void PlayerPosition::FirstPass() {
  GameManager* record = GameManager::SharedObject();
  if (PauseController::isPaused || !PlayerTurn || record->IsGameReady || !ball) return;
  const Vec3 from = ball->transform().position();
  if (!(Distance(transform().position(), from) < kTakerReach)) return;
  // Without a body or a receiver only the push is skipped: the whistle still sounds and play still
  // starts. The impulse has the same strength at any distance.
  if (auto* body = ball->GetComponent<Rigidbody>(); body && passingPlayer) {
    const Vec3 to = passingPlayer->transform().position();
    body->AddForce((to - from).Normalized() * kKickOffPass, ForceMode::Impulse);
  }
  AudioManager::PlayResumeWhistle();
  record->IsGameReady = true;
}

}  // namespace sevens
