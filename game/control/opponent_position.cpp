#include "game/control/opponent_position.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ai/ai_striker.h"
#include "game/ai/goal_kick.h"
#include "game/ai/goalkeeper.h"
#include "game/control/player_position.h"
#include "game/match/ball_script.h"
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
  GameObject* ball = engine().FindWithTag("TheSoccerBall");
  ball_ = ball ? ball->GetComponent<BallScript>() : nullptr;
  keeperKick_ = engine().FindObjectOfType<OpponentGolieKick>(/*includeInactive=*/true);
}

bool OpponentPosition::ComputerKeeperHoldsBall() const {
  const BallScript* ball = ball_.get();
  const GameObject* owner = ball ? ball->ownerPlayer.get() : nullptr;
  if (owner && owner->CompareTag("Hand")) {
    const Transform* keeper = owner->transform().parent();
    if (keeper && keeper->gameObject().GetComponent<OpponentGolie>()) return true;
  }
  // After the hold, until his goal kick is away, the ball is still his.
  const OpponentGolieKick* kick = keeperKick_.get();
  return kick && kick->enabled() && !kick->ballKicked;
}

void OpponentPosition::FixedUpdate() {
  const bool userKicksOff = PlayerPosition::PlayerTurn;
  if (AI_Striker* striker = playerScript.get()) {
    striker->InitialPosition = userKicksOff ? InitialPosition : SecondaryPosition;
  }

  GameManager* record = GameManager::SharedObject();
  if (userKicksOff || record->OneGoalMatch || !InitialPositonTransform) return;
  // A restart here would run the clock through the keeper's hold and his goal kick's run-up,
  // and leave him holding a ball in open play.
  if (ComputerKeeperHoldsBall()) return;
  if (Distance(InitialPositonTransform->transform().position(), SecondaryPosition) < kOnSpot) {
    Log::Info("call game ready true");
    record->IsGameReady = true;
  }
}

}  // namespace sevens
