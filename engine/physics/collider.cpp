/*
 * Turns a collider's settings into a Bullet shape and keeps the physics world in step with them.
 * Enabling hands the component to the world, which calls back CreateShape with the object's scale;
 * disabling takes it out. Setters that alter the geometry go through ShapeChanged, which leaves
 * and rejoins the world, while friction and bounciness are written straight to the live Bullet
 * object. world_ is null outside the world, and then a setter just stores its value for the next
 * join.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"

namespace sevens {
namespace {

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The vertices and indices Bullet reads a triangle mesh through, kept with the shape.
struct MeshData {
  // view keeps raw pointers into both vectors, so it is declared after them and they must not be
  // resized later. vertices must not be empty, since its first element is addressed; CreateShape
  // checks that.
  MeshData(std::vector<Vec3> v, std::vector<int> i)
      : vertices(std::move(v)),
        indices(std::move(i)),
        view(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
             static_cast<int>(vertices.size()), &vertices[0].x, sizeof(Vec3)) {}
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  btTriangleIndexVertexArray view;
};

// MeshData is the first base so that the arrays exist before Bullet's constructor builds its tree
// from view, and outlive it on destruction.
class MeshShape : private MeshData, public btBvhTriangleMeshShape {
 public:
  MeshShape(std::vector<Vec3> vertices, std::vector<int> indices)
      : MeshData(std::move(vertices), std::move(indices)), btBvhTriangleMeshShape(&view, true) {}
};

}  // namespace

Collider::Collider(Vec3 center)
    : center_(center), state_(std::make_unique<physics::ColliderState>()) {}

Collider::~Collider() = default;

void Collider::OnEnable() {
  if (auto* world = engine().Module<PhysicsWorld>()) world->impl_->AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->impl_->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  if (!world_) return;
  PhysicsWorld::Impl& impl = *world_->impl_;
  impl.RemoveCollider(*this);
  impl.AddCollider(*this);
}

void Collider::setTrigger(bool trigger) {
  // Setting the same value must not rejoin, as that would report current overlaps again.
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::setCenter(Vec3 center) {
  center_ = center;
  ShapeChanged();
}

void Collider::setFriction(float friction) {
  friction_ = friction;
  if (world_) PhysicsWorld::Impl::ObjectOf(*this).setFriction(friction);
}

void Collider::setBounciness(float bounciness) {
  bounciness_ = bounciness;
  if (world_) PhysicsWorld::Impl::ObjectOf(*this).setRestitution(bounciness);
}

SphereCollider::SphereCollider(float radius, Vec3 center) : Collider(center), radius_(radius) {}

void SphereCollider::setRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vec3 scale) const {
  const Vec3 s = Abs(scale);
  // A sphere cannot be squashed, so the largest axis wins: radius 0.5 under scale (1, 3, 2) gives
  // 1.5.
  return std::make_unique<btSphereShape>(radius_ * std::max({s.x, s.y, s.z}));
}

BoxCollider::BoxCollider(Vec3 size, Vec3 center) : Collider(center), size_(size) {}

void BoxCollider::setSize(Vec3 size) {
  size_ = size;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vec3 scale) const {
  // Bullet takes half extents: size (2, 1, 4) under scale (1, -1, 0.5) gives (1, 0.5, 1).
  const Vec3 half = Abs(Scale(size_, scale)) / 2;
  auto box = std::make_unique<btBoxShape>(physics::ToBt(half));
  // Bullet rounds the box by its margin inside the given size; a thin net needs a thinner margin
  // than the default to keep a solid core.
  box->setMargin(std::min(box->getMargin(), std::min({half.x, half.y, half.z}) / 2));
  return box;
}

CapsuleCollider::CapsuleCollider(float radius, float height, Axis axis, Vec3 center)
    : Collider(center), radius_(radius), height_(height), axis_(axis) {}

void CapsuleCollider::setRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::setAxis(Axis axis) {
  axis_ = axis;
  ShapeChanged();
}

// Height scales along the capsule's axis, radius with the larger of the other two. Height 2 and
// radius 0.5 at scale 1 leave a straight part of 1; a height shorter than the two caps clamps it
// to 0, which is a sphere.
std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vec3 scale) const {
  const Vec3 s = Abs(scale);
  const float along = axis_ == Axis::X ? s.x : (axis_ == Axis::Y ? s.y : s.z);
  const float across = axis_ == Axis::X
                           ? std::max(s.y, s.z)
                           : (axis_ == Axis::Y ? std::max(s.x, s.z) : std::max(s.x, s.y));
  const float radius = radius_ * across;
  // Bullet measures the straight part between the two cap centres.
  const float straight = std::max(0.0f, height_ * along - 2 * radius);
  if (axis_ == Axis::X) return std::make_unique<btCapsuleShapeX>(radius, straight);
  if (axis_ == Axis::Z) return std::make_unique<btCapsuleShapeZ>(radius, straight);
  return std::make_unique<btCapsuleShape>(radius, straight);
}

MeshCollider::MeshCollider(std::vector<Vec3> vertices, std::vector<int> indices)
    : Collider({}), vertices_(std::move(vertices)), indices_(std::move(indices)) {}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vec3 scale) const {
  if (indices_.size() < 3 || vertices_.empty()) {
    Log::Warning("MeshCollider on '" + gameObject().name() + "' has no triangles");
    // An empty shape rather than null, because the world measures the result and asks whether it
    // is convex.
    return std::make_unique<btEmptyShape>();
  }
  std::vector<Vec3> scaled;
  scaled.reserve(vertices_.size());
  // The scale is baked into a copy; vertices_ stays unscaled for the next rebuild.
  for (Vec3 v : vertices_) scaled.push_back(Scale(v, scale));
  // One or two indices left over after the last whole triangle are dropped: 7 become 6.
  return std::make_unique<MeshShape>(
      std::move(scaled), std::vector<int>(indices_.begin(), indices_.end() - indices_.size() % 3));
}

}  // namespace sevens
