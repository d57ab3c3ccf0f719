// Game objects: a name, a tag, an active flag, a transform and the components they own.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace sevens {

class Engine;

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  Engine& engine() const { return engine_; }
  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return active_; }
  // Inline: every pass of the frame asks it of every component's object.
  bool activeInHierarchy() const {
    for (const GameObject* o = this;; o = &o->transform_.parent()->gameObject()) {
      if (!o->active_) return false;
      if (!o->transform_.parent()) return true;
    }
  }
  // Activating or deactivating calls OnEnable/OnDisable on the components below.
  void SetActive(bool active);

  // Adds a component; Awake and OnEnable run at once when the object is active.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Whether any component of class T satisfies `pred`, without building a list.
  template <class T, class Pred>
  bool AnyComponent(Pred pred) const;
  // This object first, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  Component* GetComponentByName(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Creation order of the object, which is also the order of every lookup.
  uint64_t order() const { return order_; }
  bool persistent() const { return persistent_; }
  bool destroyed() const { return destroyed_; }

 private:
  friend class Engine;
  void AttachComponent(std::unique_ptr<Component> component, uint32_t passes);
  void PropagateActivation(bool becameActive);

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool persistent_ = false;
  bool destroyed_ = false;
  uint64_t order_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  AttachComponent(std::move(owned), PassesOf<T>());
  return raw;
}

enum class KnownClass : int8_t { kUnknown, kNo, kYes };
// Per T, what each component class is known to be, by the class's number; a variable of its own
// rather than a static of IsComponentOf, which would cost a guard check on every call.
template <class T>
inline std::vector<KnownClass> knownClassesOf;

// Asks once per class, and remembers.
template <class T>
[[gnu::noinline]] bool LearnIsComponentOf(const Component& c) {
  std::vector<KnownClass>& known = knownClassesOf<T>;
  const bool is = dynamic_cast<const T*>(&c) != nullptr;
  if (c.classIndex() >= known.size()) known.resize(c.classIndex() + 1, KnownClass::kUnknown);
  known[c.classIndex()] = is ? KnownClass::kYes : KnownClass::kNo;
  return is;
}

// Whether a component is a T. A dynamic_cast compares type names, which a match scene would
// do thousands of times a frame, so the answer is remembered per concrete class; the look-up is
// small enough to inline into every GetComponent loop.
template <class T>
inline bool IsComponentOf(const Component& c) {
  const std::vector<KnownClass>& known = knownClassesOf<T>;
  const uint32_t i = c.classIndex();
  if (i < known.size() && known[i] != KnownClass::kUnknown) return known[i] == KnownClass::kYes;
  return LearnIsComponentOf<T>(c);
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (!c->destroying_ && IsComponentOf<T>(*c)) return static_cast<T*>(c.get());
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (!c->destroying_ && IsComponentOf<T>(*c)) out.push_back(static_cast<T*>(c.get()));
  }
  return out;
}

template <class T, class Pred>
bool GameObject::AnyComponent(Pred pred) const {
  for (const auto& c : components_) {
    if (!c->destroying_ && IsComponentOf<T>(*c) && pred(static_cast<const T&>(*c))) return true;
  }
  return false;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children()) {
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

inline Transform& Component::transform() const { return gameObject_->transform(); }

}  // namespace sevens
