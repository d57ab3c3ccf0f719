/*
 * Turns stored local poses into world values, and world values back into local ones, by recursing
 * through the parent chain. World setters convert into the parent's space and store only local
 * values; the moving and turning helpers all end in a setter, which bumps the shared pose counter.
 * Parent and child links are kept in step on both sides when a transform is re-parented or
 * destroyed.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace sevens {

Transform::~Transform() {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  // Children become roots with their local values untouched, so those values now read as world
  // values.
  for (Transform* child : children_) {
    child->parent_ = nullptr;
    child->Moved();
  }
}

void Transform::setPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Moved();
}

void Transform::setRotation(Quat world) {
  world = world.Normalized();
  localRotation_ = parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world;
  Moved();
}

Vec3 Transform::lossyScale() const {
  // Multiplies per axis and ignores rotation: parent (2,1,1) with local (3,1,1) gives (6,1,1) even
  // when the child is turned.
  return parent_ ? Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::Translate(Vec3 delta, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(Vec3 euler, Space space) {
  Quat q = Quat::Euler(euler);
  if (space == Space::Self) {
    setLocalRotation(localRotation_ * q);
  } else {
    setRotation(q * rotation());
  }
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = Quat::AngleAxis(degrees, axis);
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::LookAt(Vec3 target, Vec3 up) {
  Vec3 d = target - position();
  if (d.SqrLength() > 1e-12f) setRotation(Quat::LookRotation(d, up));
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = localRotation_ * Scale(localScale_, local) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vec3 q = localRotation_.Inverse() * (p - localPosition_);
  // An axis scaled to 0 maps back to 0 instead of dividing by zero.
  auto inv = [](float s) { return s != 0 ? 1.0f / s : 0.0f; };
  return Scale(q, {inv(localScale_.x), inv(localScale_.y), inv(localScale_.z)});
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  // Read before parent_ changes, since both derive from the old chain.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  Moved();
  if (parent_) parent_->children_.push_back(this);
  gameObject().engine().StructureChanged();
  if (worldPositionStays) {
    // Only position and rotation are restored; localScale_ stays, so world size follows the new
    // parent.
    setPosition(worldPos);
    setRotation(worldRot);
  }
}

Transform* Transform::Find(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->gameObject().name() == name) return c;
  }
  return nullptr;
}

Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->gameObject().name() == name) return c;
    // Searches this child's whole subtree before its next sibling, so a deep match can win over a
    // later direct child.
    if (Transform* t = c->FindDeep(name)) return t;
  }
  return nullptr;
}

}  // namespace sevens
