#include "game/control/opponent_position.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ai/ai_striker.h"
#include "game/control/player_position.h"
#include "game/match/game_manager.h"

namespace sevens {
void OpponentPosition::Start() {
  if (InitialPositonTransform) {
    InitialPosition = InitialPositonTransform->transform().position();
    if (!playerScript) playerScript = InitialPositonTransform->GetComponent<AI_Striker>();
  }
  if (SecondaryPositonTransform) {
    SecondaryPosition = SecondaryPositonTransform->transform().position();
  }
}

void OpponentPosition::FixedUpdate() {
  const bool userKicksOff = PlayerPosition::PlayerTurn;
  if (AI_Striker* striker = playerScript.get()) {
    striker->InitialPosition = userKicksOff ? InitialPosition : SecondaryPosition;
  }

  GameManager* record = GameManager::SharedObject();
  if (userKicksOff || record->OneGoalMatch || !InitialPositonTransform) return;
  if (Distance(InitialPositonTransform->transform().position(), SecondaryPosition) < kOnSpot) {
    Log::Info("call game ready true");
    record->IsGameReady = true;
  }
}

}  // namespace sevens
