/*
 * Turns the ball's entry into the volume into one flag on the shared GameManager and a still ball
 * on the corner spot. The line, flags and keeper components come from side_, so both ends run the
 * same code. Start has to find the ball first; until then entries are ignored.
 */
#include "game/setpieces/corner_trigger_controller.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/match/ball_script.h"
#include "game/match/game_manager.h"

namespace sevens {

void CornerTriggerController::Start() {
  GameObject* ball = engine().FindWithTag("TheSoccerBall");
  ballScript = ball ? ball->GetComponent<BallScript>() : nullptr;
}

void CornerTriggerController::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("TheSoccerBall") || !ballScript) return;
  GameManager& record = *GameManager::SharedObject();
  BallScript& ball = *ballScript;

  // Only "Player" is the user's side: a keeper's hand, or no one since a goal, is the computer's.
  const bool userTouchedLast = ball.lastOwnerTag == "Player";
  // With true here, a last touch by "Player" gives a corner; with false, the same touch gives a
  // goal kick.
  if (userTouchedLast == side_.cornerWhenUserTouchedLast) {
    record.*side_.cornerFlag = true;
  } else {
    if (Golie) {
      if (Component* keeper = Golie->GetComponentByName(side_.keeper)) keeper->setEnabled(false);
      if (Component* kick = Golie->GetComponentByName(side_.goalKick)) kick->setEnabled(true);
    }
    record.*side_.missFlag = true;
  }

  ball.ownerPlayer.reset();
  const float z = ball.transform().position().z < 0 ? -kCornerSpotZ : kCornerSpotZ;
  record.foulPosition = {side_.goalLineX, 0, z};
  // Without this the ball would keep its speed and leave the spot.
  if (auto* body = ball.gameObject().GetComponent<Rigidbody>()) {
    body->setVelocity({});
    body->setAngularVelocity({});
  }
  ball.transform().setPosition(record.foulPosition);
}

}  // namespace sevens
