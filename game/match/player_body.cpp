#include "game/match/player_body.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/match/ball_script.h"
#include "game/match/game_manager.h"
#include "game/match/pitch_frame.h"

namespace sevens {
namespace {

// The ball has left its releaser once nothing of it is within a hand's breadth of his body.
constexpr float kClear = PlayerBody::kRadius + PitchFrame::kBallRadius + 0.3f;
// How long after a kick or a take the ball refuses a gentle take.
constexpr double kTakeRefusal = 1.0;
// How long after a set piece its delivery passes through the players lined up for it.
constexpr double kDeliveryClear = 0.6;

}  // namespace

void PlayerBody::Awake() {
  capsule_ = gameObject().GetComponent<CapsuleCollider>();
  if (!capsule_) {
    auto* capsule = gameObject().AddComponent<CapsuleCollider>(
        kRadius, kHeight, CapsuleCollider::Axis::Y, Vec3{0, kHeight / 2, 0});
    capsule->setBounciness(kBounciness);
    capsule_ = capsule;
  }
  capsule_->setEntersTriggers(false);
  capsule_->setEnabled(false);
}

void PlayerBody::Start() {
  GameObject* ball = engine().FindWithTag("TheSoccerBall");
  ball_ = ball ? ball->GetComponent<BallScript>() : nullptr;
}

bool PlayerBody::solid() const { return capsule_ && capsule_->enabled(); }

void PlayerBody::FixedUpdate() {
  CapsuleCollider* capsule = capsule_.get();
  BallScript* ball = ball_.get();
  if (!capsule || !ball) return;
  const GameManager& record = *GameManager::SharedObject();
  GameObject* owner = ball->ownerPlayer.get();
  if (owner == &gameObject()) releasing_ = true;
  if (owner && owner != &gameObject()) releasing_ = false;
  if (releasing_ && !owner) {
    Vec3 to = ball->transform().position() - transform().position();
    to.y = 0;
    if (to.Length() > kClear) releasing_ = false;
  }
  // Set pieces place the ball and walk their takers up to it; a carried ball is the carrier's.
  const bool setPiece = record.PlayerMadeFoul || record.OpponentMadeFoul ||
                        record.PlayerGotCornerKick || record.OpponentGotCornerKick;
  // A ball that a player may take is taken within his reach, which is wider than his body, so
  // the body stands in the way only of a ball kicked too lately for anyone to take.
  const double now = engine().time().time;
  const bool fresh = now - ball->lastTime <= kTakeRefusal;
  // The players lined up for a throw-in or corner stand where the game puts them, often in the
  // path of the delivery: they let it through, or a throw would bounce off the nearest of them
  // back over the line for ever.
  if (setPiece) deliveredUntil_ = now + kDeliveryClear;
  const bool solid =
      record.IsGameReady && !setPiece && !owner && !releasing_ && fresh && now > deliveredUntil_;
  if (capsule->enabled() != solid) capsule->setEnabled(solid);
}

void PlayerBody::OnCollisionEnter(const Collision& collision) {
  BallScript* ball = ball_.get();
  if (!ball || !collision.gameObject || &ball->gameObject() != collision.gameObject) return;
  if (ball->ownerPlayer) return;
  ball->lastOwnerTag = gameObject().tag();
}

}  // namespace sevens
