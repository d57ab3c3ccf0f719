/*
 * Records a throw-in on the shared GameManager: which side gave it away and from where. The two
 * flags are set as opposites, so one crossing makes one side the thrower.
 */
#include "game/setpieces/foul_trigger_controller.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/match/ball_script.h"
#include "game/match/game_manager.h"

namespace sevens {

void FoulTriggerController::Start() {
  GameObject* ball = engine().FindWithTag("TheSoccerBall");
  ballScript = ball ? ball->GetComponent<BallScript>() : nullptr;
}

void FoulTriggerController::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("TheSoccerBall") || !ballScript) return;
  GameManager& record = *GameManager::SharedObject();
  // Keeps the first crossing's side and point while the ball rolls on.
  if (record.OpponentMadeFoul || record.PlayerMadeFoul) return;
  BallScript& ball = *ballScript;

  // The side that put the ball out gives the throw-in away; only "Player" is the user's side.
  const bool userPutItOut = ball.lastOwnerTag == "Player";
  record.PlayerMadeFoul = userPutItOut;
  record.OpponentMadeFoul = !userPutItOut;
  ball.ownerPlayer.reset();
  const Vec3 p = ball.transform().position();
  // A ball at (12, 0.4, -38) gives (12, 0, -37.5).
  record.foulPosition = {p.x, 0, p.z < 0 ? -kTouchlineZ : kTouchlineZ};
}

}  // namespace sevens
