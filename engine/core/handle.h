// Handles to engine objects: a slot index and a generation, so a handle to a destroyed object
// reads as null instead of dangling. Game code asks "does it still exist" all the time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace sevens {

class Object;

// Slot table of every live engine object (game objects and components).
class ObjectRegistry {
 public:
  struct Id {
    uint32_t index = 0;
    uint32_t generation = 0;
  };

  Id Add(Object* object);
  void Remove(Id id);
  Object* Resolve(Id id) const {
    if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  size_t LiveCount() const { return slots_.size() - free_.size(); }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

// Base of everything a handle can point at.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectRegistry* registry() const { return registry_; }
  ObjectRegistry::Id id() const { return id_; }

 protected:
  void RegisterIn(ObjectRegistry& registry);

 private:
  ObjectRegistry* registry_ = nullptr;
  ObjectRegistry::Id id_{};
};

// A weak reference to an Object of type T. Null when empty or once the target is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) {
    if (object && object->registry()) {
      registry_ = object->registry();
      id_ = object->id();
    }
  }
  template <class U>
  requires std::is_base_of_v<T, U> Handle(const Handle<U>& other) : Handle(other.get()) {}

  T* get() const {
    if (!registry_) return nullptr;
    return static_cast<T*>(registry_->Resolve(id_));
  }
  // Which object this names, without looking it up: a number per object for the life of the
  // registry, 0 for none (a destroyed object's handles keep its number).
  uint64_t key() const { return uint64_t{id_.generation} << 32 | id_.index; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  void reset() { *this = Handle(); }

 private:
  ObjectRegistry* registry_ = nullptr;
  ObjectRegistry::Id id_{};
};

}  // namespace sevens
