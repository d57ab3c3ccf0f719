/*
 * Decides who may take the ball, carries it with its owner, sets the camera distance and stops the
 * ball at certain objects. A granted take stores the owner, and Update then places the ball by
 * that owner every frame. Takes are limited by the game time in lastTime, which releases and
 * resets also set. The camera component reads the same owner to choose its distance.
 */
#include "game/match/ball_script.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/smooth_follow.h"
#include "game/ai/ai_defender_script.h"
#include "game/control/player.h"
#include "game/match/game_manager.h"

namespace sevens {
namespace {

constexpr float kRollDegreesPerSecond = 350;
constexpr float kFloor = -0.15f;
constexpr float kFloorReset = 0.15f;

}  // namespace

void BallScript::Awake() {
  gameObject().setName("Ball");
  body_ = gameObject().GetComponent<Rigidbody>();
}

void BallScript::Start() {
  ownerPlayer.reset();
  initialPosition = transform().position();
}

void BallScript::StopMotion() {
  if (!body_) return;
  body_->setVelocity({});
  body_->setAngularVelocity({});
}

void BallScript::SetOwnerIfPossible(GameObject* owner) {
  // A hand cannot take a ball that has an owner. The refusal comes before isKicked is cleared, so
  // it changes nothing.
  if (ownerPlayer && owner && owner->CompareTag("Hand")) return;
  isKicked = false;
  if (ownerPlayer) return;
  // After a release at 10.0 a request at 10.8 is refused and one at 11.2 granted. A grant here
  // leaves lastTime as it was, so a SetOwner at 12.1 can already take the ball away.
  if (!(engine().time().time - lastTime > 1.0)) return;
  StopMotion();
  if (body_) body_->Sleep();
  ownerPlayer = owner;
  // The tag outlasts the ownership, because SetFree does not clear it. A null owner leaves it
  // empty.
  lastOwnerTag = owner ? owner->tag() : std::string();
}

void BallScript::SetOwner(GameObject* owner) {
  if (ownerPlayer && owner && owner->CompareTag("Hand")) return;
  isKicked = false;
  const double now = engine().time().time;
  // With lastTime at 10, a call at exactly 12.0 is still refused. The current owner is not treated
  // specially, so its own granted call also restarts the two seconds.
  if (!(now - lastTime > 2.0)) return;
  StopMotion();
  ownerPlayer = owner;
  lastOwnerTag = owner ? owner->tag() : std::string();
  lastTime = now;
}

void BallScript::SetFree() {
  // Restarting the time keeps the player who let go from taking the ball straight back on the next
  // frame.
  lastTime = engine().time().time;
  ownerPlayer.reset();
}

void BallScript::PlaceOnInitialPositon() {
  StopMotion();
  isKicked = false;
  ownerPlayer.reset();
  lastTime = engine().time().time;
  lastOwnerTag.clear();
  if (body_) {
    body_->Teleport(initialPosition, transform().rotation(), /*keepVelocity=*/false);
  } else {
    transform().setPosition(initialPosition);
  }
}

bool BallScript::OwnerIsRunning(GameObject& owner) const {
  if (owner.CompareTag("Player")) {
    auto* p = owner.GetComponent<Player>();
    return p && p->isMoving;
  }
  if (owner.CompareTag("ComputerPlayer")) {
    auto* d = owner.GetComponent<AI_DefenderScript>();
    return d && d->isMoving;
  }
  return false;
}

void BallScript::Update() {
  GameManager* record = GameManager::SharedObject();
  const float dt = engine().time().deltaTime;

  if (body_) {
    Vec3 v = body_->velocity();
    // Scaling the unit vector keeps the direction: (0, 30, 40) has length 50 and becomes (0, 12,
    // 16), length 20.
    if (v.Length() > kMaxSpeed) body_->setVelocity(v.Normalized() * kMaxSpeed);
  }

  // When play stops, a foot owner loses the ball but a hand keeps it. The time restarts only on
  // the frame of the loss, since later frames find no owner.
  if (ownerPlayer && !record->IsGameReady && !ownerPlayer->CompareTag("Hand")) {
    lastTime = engine().time().time;
    ownerPlayer.reset();
  }

  if (GameObject* owner = ownerPlayer.get()) {
    const Transform& o = owner->transform();
    // A hand holds the ball whatever way its keeper or thrower leans; only feet roll it ahead.
    if (record->OpponentMadeFoul || record->PlayerMadeFoul || !record->IsGameReady ||
        owner->CompareTag("Hand")) {
      transform().setPosition(o.position());
    } else {
      Vec3 p = o.position();
      // Height stays the ball's own. With the owner at (4, 1, 6) facing (0, 0, 1) and the ball at
      // height 0.2, the ball goes to (4, 0.2, 6.5).
      transform().setPosition(Vec3{p.x, transform().position().y, p.z} + o.forward() * 0.5f);
      if (OwnerIsRunning(*owner)) {
        // The ball turns about its own centre, so this does not move it. A frame of 0.02 s gives 7
        // degrees.
        transform().RotateAround(transform().position(), o.right(), kRollDegreesPerSecond * dt);
      }
    }
  }

  Vec3 p = transform().position();
  if (p.y < kFloor) transform().setPosition({p.x, kFloorReset, p.z});
}

void BallvelocityScript::Start() { bscript = gameObject().GetComponent<BallScript>(); }

void BallvelocityScript::Update() {
  if (!bscript) return;
  const float step = 7 * engine().time().deltaTime;
  if (GameObject* owner = bscript->ownerPlayer.get()) {
    if (owner->CompareTag("Player")) {
      if (camDistance > 15) camDistance -= step;
    } else if (camDistance < 20) {
      camDistance += step;
    }
  } else {
    auto* body = gameObject().GetComponent<Rigidbody>();
    float speed = body ? body->velocity().Length() : 0;
    // A free ball faster than 5 units per second lets the distance grow towards 30, a slower one
    // draws it back towards 20. The limit is tested before the step, so the result may pass it by
    // less than one step.
    if (speed > 5) {
      if (camDistance < 30) camDistance += step;
    } else if (camDistance > 20) {
      camDistance -= step;
    }
  }
  // The main camera lives as long as the scene: look it up again only once it is gone.
  if (!follow_) {
    GameObject* cam = engine().Find("Main Camera");
    follow_ = cam ? cam->GetComponent<SmoothFollow>() : nullptr;
  }
  if (SmoothFollow* follow = follow_.get()) follow->distance = camDistance;
}

void ColliderStopTheBall::OnCollisionEnter(const Collision& collision) {
  // Every contact point of one collision belongs to the same other collider.
  if (collision.contacts.empty() || !collision.gameObject ||
      !collision.gameObject->CompareTag("TheSoccerBall")) {
    return;
  }
  if (Rigidbody* body = collision.rigidbody) {
    body->setVelocity({});
    body->setAngularVelocity({});
  }
}

}  // namespace sevens
