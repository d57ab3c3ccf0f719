// Rigidbody: turns the collider of its object into a body the physics world moves.
//
// The body drives the first enabled solid, convex collider of its own object; its origin is that
// collider's centre, which is also the centre of mass. With no such collider it holds its
// settings and velocity but does not move.
//
// Moving the object's transform from game code moves the body at the next physics step: a
// dynamic body jumps there and keeps its velocity, a kinematic body travels there during the
// step, pushing what it meets. Teleport jumps at once.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace sevens {

class Collider;
class PhysicsWorld;
namespace physics {
struct BodyState;
}

enum class ForceMode {
  // A force over the next physics step: velocity changes by force / mass × dt.
  Force,
  // An acceleration over the next physics step, whatever the mass.
  Acceleration,
  // Velocity changes at once by impulse / mass.
  Impulse,
  // Velocity changes at once by the given amount, whatever the mass.
  VelocityChange,
};

class Rigidbody : public Component {
  SEVENS_COMPONENT(Rigidbody)
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float mass);
  // Linear damping: each physics step the velocity is multiplied by 1 / (1 + drag × dt), the
  // meaning drag has in common game engines. A drag d slows a body roughly like e^(-d t).
  float drag() const { return drag_; }
  void setDrag(float drag);
  // The same damping for the angular velocity.
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float angularDrag);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool useGravity);
  // A kinematic body follows its object's transform and pushes dynamic bodies without being
  // pushed; forces do not move it.
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool kinematic);
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool freeze);

  Vec3 velocity() const;
  void setVelocity(Vec3 velocity);
  float speed() const { return velocity().Length(); }
  // Radians per second about each world axis.
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 angularVelocity);
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

  // A sleeping body stops, costs nothing and wakes when something hits it, when a force or a
  // velocity is given to it, or on WakeUp. Bodies fall asleep on their own after resting a while.
  void Sleep();
  bool IsSleeping() const;
  void WakeUp();

  // Moves the object and its body at once, without travelling through what lies between: no
  // contact or trigger sees the jump. The velocity is zeroed unless asked to be kept.
  void Teleport(Vec3 position, Quat rotation, bool keepVelocity = false);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Collider;
  friend class PhysicsWorld;

  // Applies mass, kind, gravity and rotation freeze to the Bullet body.
  void ApplySettings();

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezeRotation_ = false;
  PhysicsWorld* world_ = nullptr;
  Collider* driven_ = nullptr;
  std::unique_ptr<physics::BodyState> state_;
};

}  // namespace sevens
