// Position, rotation and scale of a game object, relative to its parent. World values are
// derived through the parent chain on every read, so a moved parent never leaves stale children.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace sevens {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  // `poseVersion` is the engine's count of pose changes, which every change here moves.
  Transform(GameObject& owner, uint64_t& poseVersion) : owner_(owner), poseVersion_(poseVersion) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  ~Transform();

  GameObject& gameObject() const { return owner_; }

  // Inline: read all over every frame, and most objects are roots.
  Vec3 position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
  }
  void setPosition(Vec3 world);
  Quat rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
  void setRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void setEulerAngles(Vec3 euler) { setRotation(Quat::Euler(euler)); }

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    Moved();
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    Moved();
  }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void setLocalEulerAngles(Vec3 euler) {
    localRotation_ = Quat::Euler(euler);
    Moved();
  }
  // The local place as stored, to put back bit for bit (the setters above normalise).
  struct LocalPose {
    Vec3 position;
    Quat rotation;
  };
  LocalPose localPose() const { return {localPosition_, localRotation_}; }
  void setLocalPose(const LocalPose& pose) {
    localPosition_ = pose.position;
    localRotation_ = pose.rotation;
    Moved();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    Moved();
  }
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }

  // Moves by `delta`, given in this object's own axes (Self) or in world axes.
  void Translate(Vec3 delta, Space space = Space::Self);
  // Rotates by Euler angles about this object's own axes (Self) or the world axes.
  void Rotate(Vec3 euler, Space space = Space::Self);
  // Turns this object and its position about a world point and axis.
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  // Turns the forward axis towards a world point.
  void LookAt(Vec3 target, Vec3 up = Vec3::Up());

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }

  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the object keeps its place in the world.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  // The first direct child of that name, or null.
  Transform* Find(std::string_view name) const;
  // The first descendant of that name, depth first, or null.
  Transform* FindDeep(std::string_view name) const;

 private:
  void Moved() { ++poseVersion_; }

  GameObject& owner_;
  uint64_t& poseVersion_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::One();
};

}  // namespace sevens
