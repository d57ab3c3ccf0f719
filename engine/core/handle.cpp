/*
 * Hands out and recycles registry slots: reusing a slot raises its generation, so handles made for
 * the previous object no longer resolve.
 */
#include "engine/core/handle.h"

namespace sevens {

ObjectRegistry::Id ObjectRegistry::Add(Object* object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& s = slots_[index];
  s.object = object;
  // Generation 0 is reserved for "null", so a fresh slot starts at 1.
  if (++s.generation == 0) s.generation = 1;
  return {index, s.generation};
}

void ObjectRegistry::Remove(Id id) {
  // A stale or already removed id resolves to null, so no index enters free_ twice.
  if (Resolve(id) == nullptr) return;
  slots_[id.index].object = nullptr;
  free_.push_back(id.index);
}

Object::~Object() {
  if (registry_) registry_->Remove(id_);
}

void Object::RegisterIn(ObjectRegistry& registry) {
  registry_ = &registry;
  id_ = registry.Add(this);
}

}  // namespace sevens
