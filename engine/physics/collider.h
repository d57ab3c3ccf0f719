// Colliders: the shapes game objects collide with.
//
// A collider on an object with a Rigidbody moves with that body: the Rigidbody drives the first
// enabled solid, convex collider of its own object. Any other collider is static until game code
// moves its object; from then on it is kinematic and travels to its object's transform each
// physics step, so players moved by their controllers push the ball the way moving bodies do.
// Colliders on one object, or on an object and its descendants, never collide with each other:
// they are parts of one thing (a player and its ball-control area).
//
// A trigger never pushes. Each time a moving collider (a body, or a collider that has been moved)
// enters it, the enabled components of the trigger's own object get OnTriggerEnter.
//
// Sizes are in the object's local units, scaled by the object's scale at the moment the collider
// joins the world; later scale changes do not resize it. Changing a size, the centre or the
// trigger flag rejoins the world, so the collider's contacts and overlaps report enter again.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vec.h"

class btCollisionShape;

namespace sevens {

class PhysicsWorld;
class Rigidbody;
namespace physics {
struct ColliderState;
}

struct ContactPoint {
  // On the surface of the other collider.
  Vec3 point;
  // From the other collider towards this one.
  Vec3 normal;
  // Negative while the shapes overlap.
  float separation = 0;
};

// What OnCollisionEnter receives: the other side of a new contact.
struct Collision {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  // The body driving the other collider, if any.
  Rigidbody* rigidbody = nullptr;
  // Velocity of the other object relative to this one, as it was before the contact pushed them
  // apart: a ball hitting a post at (20, 0, 0) sees (-20, 0, 0).
  Vec3 relativeVelocity;
  std::vector<ContactPoint> contacts;
};

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);
  // Offset of the shape from the object's origin, in the object's local axes.
  Vec3 center() const { return center_; }
  void setCenter(Vec3 center);
  // The surface: each contact uses the average of both colliders' values.
  float friction() const { return friction_; }
  void setFriction(float friction);
  float bounciness() const { return bounciness_; }
  void setBounciness(float bounciness);
  // Whether this collider, when it moves, sets off trigger volumes (on by default). A body that
  // should push things without counting as one of them for the volumes turns it off.
  bool entersTriggers() const { return entersTriggers_; }
  void setEntersTriggers(bool enters) { entersTriggers_ = enters; }
  // The Rigidbody this collider moves with, or null.
  Rigidbody* attachedRigidbody() const { return driver_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  explicit Collider(Vec3 center);
  // The shape in world units for the object's scale.
  virtual std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale) const = 0;
  // Rebuilds the shape after one of its sizes changed.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  bool isTrigger_ = false;
  bool entersTriggers_ = true;
  Vec3 center_;
  float friction_ = 0.6f;
  float bounciness_ = 0;
  PhysicsWorld* world_ = nullptr;
  Rigidbody* driver_ = nullptr;
  // Order of first joining the world, which orders every event report.
  uint64_t serial_ = 0;
  std::unique_ptr<physics::ColliderState> state_;
};

class SphereCollider : public Collider {
  SEVENS_COMPONENT(SphereCollider)
  explicit SphereCollider(float radius = 0.5f, Vec3 center = {});

  float radius() const { return radius_; }
  void setRadius(float radius);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale) const override;

 private:
  float radius_;
};

class BoxCollider : public Collider {
  SEVENS_COMPONENT(BoxCollider)
  explicit BoxCollider(Vec3 size = Vec3::One(), Vec3 center = {});

  // Full edge lengths.
  Vec3 size() const { return size_; }
  void setSize(Vec3 size);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale) const override;

 private:
  Vec3 size_;
};

class CapsuleCollider : public Collider {
  SEVENS_COMPONENT(CapsuleCollider)
  enum class Axis { X, Y, Z };

  // `height` is the full length along `axis`, caps included.
  explicit CapsuleCollider(float radius = 0.5f, float height = 2, Axis axis = Axis::Y,
                           Vec3 center = {});

  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);
  Axis axis() const { return axis_; }
  void setAxis(Axis axis);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale) const override;

 private:
  float radius_;
  float height_;
  Axis axis_;
};

// A triangle mesh (three indices a triangle) for static scenery: pitch, stands, goal frames.
// It is never driven by a Rigidbody; on a moving object it travels like any moved collider.
class MeshCollider : public Collider {
  SEVENS_COMPONENT(MeshCollider)
  MeshCollider(std::vector<Vec3> vertices, std::vector<int> indices);

  void SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale) const override;

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> indices_;
};

}  // namespace sevens
