/*
 * Switches a component on and off, keeps its table of named steps, and passes routines and timed
 * calls to the engine with itself as their owner. Both gameObject_ and engine_ start null, so they
 * must be set before a component is toggled or schedules anything.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace sevens {

// Numbers depend on which class asks first, so they can differ between runs and must not be saved.
uint32_t NextComponentClassIndex() {
  static uint32_t next = 0;
  return next++;
}

Component::~Component() = default;

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroying_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // The new flag is kept even when the object is inactive; only the callbacks are skipped.
  if (destroying_ || !gameObject_->activeInHierarchy()) return;
  if (enabled) {
    // Set before the callback, so an OnEnable that disables its own component still gets the
    // matching OnDisable.
    live_ = true;
    OnEnable();
    engine().QueueStart(this);
  } else if (live_) {
    live_ = false;
    OnDisable();
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  return engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { engine().routines().Stop(id); }
void Component::StopAllRoutines() { engine().routines().StopAll(this); }

void Component::DefineStep(std::string name, std::function<void()> step) {
  // Redefining a name replaces its step in place, so names stay unique and RunStep can stop at the
  // first match.
  for (auto& [n, s] : steps_) {
    if (n == name) {
      s = std::move(step);
      return;
    }
  }
  steps_.emplace_back(std::move(name), std::move(step));
}

bool Component::RunStep(std::string_view step) {
  for (auto& [n, s] : steps_) {
    if (n == step) {
      s();
      return true;
    }
  }
  return false;
}

void Component::Invoke(std::string_view step, double delay) {
  engine().ScheduleStep(this, std::string(step), delay, -1);
}

void Component::InvokeRepeating(std::string_view step, double delay, double rate) {
  engine().ScheduleStep(this, std::string(step), delay, rate);
}

void Component::CancelInvoke(std::string_view step) { engine().CancelSteps(this, step); }
void Component::CancelInvoke() { engine().CancelSteps(this, {}); }
bool Component::IsInvoking(std::string_view step) const {
  return engine().HasScheduledStep(this, step);
}
bool Component::IsInvoking() const { return engine().HasScheduledStep(this, {}); }

}  // namespace sevens
