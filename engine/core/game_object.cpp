/*
 * Keeps an object's name, tag and active state in step with the engine, and drives its components
 * through Awake, OnEnable and OnDisable. The `awoken_` and `live_` flags, shared by attachment and
 * activation, keep either path from repeating a callback.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"

namespace sevens {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this, engine.poseVersionOfTransforms()) {
  RegisterIn(engine.registry());
}

GameObject::~GameObject() = default;

void GameObject::setName(std::string name) {
  if (name == name_) return;
  // Must come before the assignment, while `name_` still holds the old name.
  engine_.Renamed(this, name_, name);
  name_ = std::move(name);
}

void GameObject::setTag(std::string tag) {
  if (tag == tag_) return;
  engine_.Retagged(this, tag_, tag);
  tag_ = std::move(tag);
}

void GameObject::SetActive(bool active) {
  if (active == active_) return;
  bool wasActive = activeInHierarchy();
  active_ = active;
  engine_.ActivityChanged();
  bool isActive = activeInHierarchy();
  // Under an inactive parent both values are false, so only the flag changes and no callbacks run.
  if (wasActive != isActive) PropagateActivation(isActive);
}

void GameObject::PropagateActivation(bool becameActive) {
  if (destroyed_) return;
  // Indexed, with the size read again each time, because callbacks may add components and
  // reallocate the vector.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroying_) continue;
    if (becameActive && engine_.building()) {
      // Inside a build, the awakening waits for the build to close.
      engine_.DeferActivation(c);
    } else if (becameActive) {
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      if (c->enabled_ && !c->live_) {
        // Set before OnEnable, so a nested activation does not enable it again.
        c->live_ = true;
        c->OnEnable();
        engine_.QueueStart(c);
      }
    } else if (c->live_) {
      c->live_ = false;
      c->OnDisable();
    }
  }
  // Iterates over a copy, as callbacks may change the child list.
  for (Transform* child : std::vector<Transform*>(transform_.children())) {
    if (child->gameObject().activeSelf()) child->gameObject().PropagateActivation(becameActive);
  }
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, uint32_t passes) {
  Component* c = component.get();
  c->gameObject_ = this;
  c->engine_ = &engine_;
  c->passes_ = passes;
  c->classIndex_ = c->ClassIndex();
  c->RegisterIn(engine_.registry());
  components_.push_back(std::move(component));
  engine_.ComponentAttached(c);
  if (activeInHierarchy() && !engine_.building()) {
    c->awoken_ = true;
    c->Awake();
    // Awake may have disabled or destroyed the component, deactivated the object, or already made
    // it live by toggling activity, so everything is checked again.
    if (c->enabled_ && !c->destroying_ && !c->live_ && activeInHierarchy()) {
      c->live_ = true;
      c->OnEnable();
      engine_.QueueStart(c);
    }
  }
}

Component* GameObject::GetComponentByName(std::string_view typeName) const {
  for (const auto& c : components_) {
    if (!c->destroying_ && c->TypeName() == typeName) return c.get();
  }
  return nullptr;
}

}  // namespace sevens
