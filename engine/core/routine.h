// Resumable routines on C++20 coroutines. A routine belongs to a component, starts running at
// once up to its first wait, and resumes at the engine's routine point of a later frame:
//
//   Routine Component::Kick() {
//     co_await Wait(0.3);   // game time: a time scale of 0 holds it
//     ...
//     co_await NextFrame();
//   }
//
// Routines keep running while their component is disabled and end when its object is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/handle.h"

namespace sevens {

class Component;
class RoutineScheduler;

class Routine {
 public:
  enum class WakeKind { Now, NextFrame, GameTime, UnscaledTime, Predicate };

  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    WakeKind wake = WakeKind::Now;
    double wakeTime = 0;
    uint64_t suspendFrame = 0;
    std::function<bool()> predicate;

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// co_await Wait(seconds): resumes once that much game time has passed (never the same frame).
struct Wait {
  // A constructor rather than an aggregate, so Wait(x) builds on compilers without C++20's
  // parenthesised aggregate initialisation (clang 14, which builds the fuzzing targets).
  explicit Wait(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// co_await WaitRealtime(seconds): like Wait, in unscaled time, for things that ignore a pause.
struct WaitRealtime {
  explicit WaitRealtime(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes at the routine point of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// co_await WaitUntil(pred): resumes at the first later routine point at which pred() holds.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

using RoutineId = uint64_t;

// Runs every routine of the engine; owned by the Engine.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const struct Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait; returns 0 if it finished at once.
  RoutineId Start(Component* owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineId id) const;
  size_t RunningCount(const Component* owner) const;
  // Resumes every routine whose wait is over; routines started during this call wait.
  void Tick();

  const struct Time& time() const { return time_; }

 private:
  struct Entry {
    RoutineId id;
    Handle<Component> owner;
    const Component* ownerKey;
    Routine::Handle handle;
  };
  bool IsDue(const Routine::promise_type& p) const;
  void Discard(Entry& e);
  // Resumes h; false once it has finished or stopped itself (its frame is then freed).
  bool Resume(Routine::Handle h);
  void Compact();

  const struct Time& time_;
  std::vector<Entry> entries_;
  RoutineId nextId_ = 1;
  bool ticking_ = false;
  Routine::Handle running_;
  bool runningStopped_ = false;
};

}  // namespace sevens
