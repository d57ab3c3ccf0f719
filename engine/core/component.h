// Components: the behaviour attached to game objects. The engine calls the lifecycle methods
// below at fixed points of the frame (see engine.h for the order). Lifecycle overrides must be
// public so the engine can tell which passes a component takes part in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace sevens {

class Engine;
class GameObject;
class Transform;
class Collider;
struct Collision;

// A number of its own for each component class, handed out in the order the classes are first
// asked for theirs.
uint32_t NextComponentClassIndex();

// Names a component class; put it first in the class body.
#define SEVENS_COMPONENT(Type)                                         \
 public:                                                               \
  static constexpr std::string_view StaticTypeName() { return #Type; } \
  std::string_view TypeName() const override { return #Type; }         \
  static uint32_t StaticClassIndex() {                                 \
    static const uint32_t index = ::sevens::NextComponentClassIndex(); \
    return index;                                                      \
  }                                                                    \
  uint32_t ClassIndex() const override { return StaticClassIndex(); }

class Component : public Object {
 public:
  ~Component() override;

  virtual std::string_view TypeName() const = 0;
  // One small number per component class, so what a class is can be remembered in a table
  // indexed by it, where a dynamic_cast compares type names.
  virtual uint32_t ClassIndex() const = 0;
  // ClassIndex(), read once when the component is attached.
  uint32_t classIndex() const { return classIndex_; }

  GameObject& gameObject() const { return *gameObject_; }
  // Inline (in game_object.h), as scripts reach their object's place through it every frame.
  inline Transform& transform() const;
  // Inline, as scripts reach the clock through it every frame.
  Engine& engine() const { return *engine_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Lifecycle, in the order a component meets them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  // The application went to the background (a full-screen ad, another app) or came back.
  virtual void OnApplicationPause(bool /*isPaused*/) {}
  virtual void OnDestroy() {}

  // Starts a routine owned by this component; it runs at once up to its first wait.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Timed calls of a named step (see DefineStep), in game time.
  void Invoke(std::string_view step, double delay);
  void InvokeRepeating(std::string_view step, double delay, double rate);
  void CancelInvoke(std::string_view step);
  void CancelInvoke();
  bool IsInvoking(std::string_view step) const;
  bool IsInvoking() const;

  // Runs a named step now; false if this component has no such step.
  bool RunStep(std::string_view step);

 protected:
  Component() = default;
  // Adds a step to this component's table of named steps.
  void DefineStep(std::string name, std::function<void()> step);

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* gameObject_ = nullptr;
  Engine* engine_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroying_ = false;
  // Whether OnEnable has run without a matching OnDisable.
  bool live_ = false;
  uint32_t passes_ = 0;
  uint32_t classIndex_ = 0;
  uint64_t order_ = 0;
  std::vector<std::pair<std::string, std::function<void()>>> steps_;
};

// Which lifecycle passes a component class overrides; the engine only visits those.
namespace passes {
inline constexpr uint32_t kFixedUpdate = 1u << 0;
inline constexpr uint32_t kUpdate = 1u << 1;
inline constexpr uint32_t kLateUpdate = 1u << 2;
inline constexpr uint32_t kGui = 1u << 3;
}  // namespace passes

template <class T>
constexpr uint32_t PassesOf() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    m |= passes::kFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= passes::kUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    m |= passes::kLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) m |= passes::kGui;
  return m;
}

}  // namespace sevens
