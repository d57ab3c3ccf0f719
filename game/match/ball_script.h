// The ball and its possession. Possession is not decided by physics contact: a player or keeper
// asks the ball, and the ball grants or refuses by a few fixed rules (time since the last change,
// an existing owner, a keeper's hand). An owned ball is carried at its owner's feet (or in the
// keeper's hand) every frame instead of being left to physics.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace sevens {

class Rigidbody;
class SmoothFollow;

class BallScript : public Component {
  SEVENS_COMPONENT(BallScript)

  // A shot is in flight; the keepers read and clear it.
  bool isKicked = false;
  // The kick-off spot.
  Vec3 initialPosition;
  Vec3 lastPosition;
  Handle<GameObject> ownerPlayer;
  // Game time of the last forced take, release or reset.
  double lastTime = 0;
  // "Player" is the user's side; anything else, empty included, counts as the computer's.
  std::string lastOwnerTag;

  // The fastest a ball may travel, in units per second.
  static constexpr float kMaxSpeed = 20;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Gentle take: only a free ball, only more than 1 s after the last change.
  void SetOwnerIfPossible(GameObject* owner);
  // Forced take: may take the ball from an owner, only more than 2 s after the last change.
  void SetOwner(GameObject* owner);
  void SetFree();
  void PlaceOnInitialPositon();

 private:
  void StopMotion();
  bool OwnerIsRunning(GameObject& owner) const;

  Rigidbody* body_ = nullptr;
};

// Sets how far the follow camera trails: close while the user carries the ball, further away
// while the computer has it or the ball flies.
class BallvelocityScript : public Component {
  SEVENS_COMPONENT(BallvelocityScript)

  float camDistance = 30;
  Handle<BallScript> bscript;

  void Start() override;
  void Update() override;

 private:
  Handle<SmoothFollow> follow_;
};

// Kills the ball's motion when the ball hits this object.
class ColliderStopTheBall : public Component {
  SEVENS_COMPONENT(ColliderStopTheBall)

  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace sevens
