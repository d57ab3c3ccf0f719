/*
 * Runs coroutines on behalf of components. Start runs a routine at once up to its first
 * suspension; an awaited Wait, WaitRealtime, NextFrame or WaitUntil stores its wake condition in
 * the promise, and Tick resumes the routines whose condition holds. Each entry owns its coroutine
 * frame until the routine ends, is stopped or loses its owner, or the scheduler goes. An empty
 * handle marks a dead entry, which Compact removes outside the Tick loop.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace sevens {
namespace {

// Accumulated frame times differ from the wait by rounding; a wait of 0.3 s at 60 frames per
// second must end on the 18th frame, not the 19th.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

// The exception ends here as a log line and does not unwind through Resume into Tick.
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(std::string("routine failed: ") + e.what());
  } catch (...) {
    Log::Error("routine failed with an unknown exception");
  }
}

void Wait::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wake = Routine::WakeKind::GameTime;
  p.wakeTime = p.scheduler->time().time + seconds;
  p.suspendFrame = p.scheduler->time().frameCount;
}

void WaitRealtime::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wake = Routine::WakeKind::UnscaledTime;
  p.wakeTime = p.scheduler->time().unscaledTime + seconds;
  p.suspendFrame = p.scheduler->time().frameCount;
}

void NextFrame::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wake = Routine::WakeKind::NextFrame;
  p.suspendFrame = p.scheduler->time().frameCount;
}

void WaitUntil::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  p.wake = Routine::WakeKind::Predicate;
  p.predicate = std::move(predicate);
  p.suspendFrame = p.scheduler->time().frameCount;
}

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_) {
    if (e.handle) e.handle.destroy();
  }
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  // Set before the first Resume, since the awaiters read the time through it.
  h.promise().scheduler = this;
  if (!Resume(h)) return 0;
  RoutineId id = nextId_++;
  entries_.push_back({id, Handle<Component>(owner), owner, h});
  return id;
}

void RoutineScheduler::Discard(Entry& e) {
  // A routine that stops itself cannot free the frame it is running in; that waits until
  // it suspends.
  if (e.handle == running_) {
    runningStopped_ = true;
  } else {
    e.handle.destroy();
  }
  e.handle = {};
}

void RoutineScheduler::Stop(RoutineId id) {
  for (Entry& e : entries_) {
    if (e.id == id && e.handle) Discard(e);
  }
  // During a Tick the loop still indexes entries_, so removal waits for its end.
  if (!ticking_) Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (Entry& e : entries_) {
    // Compares the raw pointer, so this also finds routines whose owner handle already reads null.
    if (e.ownerKey == owner && e.handle) Discard(e);
  }
  if (!ticking_) Compact();
}

bool RoutineScheduler::Resume(Routine::Handle h) {
  // A routine may start another, which is then resumed inside it, so the outer routine's state is
  // saved and restored.
  Routine::Handle outer = std::exchange(running_, h);
  bool outerStopped = std::exchange(runningStopped_, false);
  h.resume();
  bool stopped = runningStopped_;
  running_ = outer;
  runningStopped_ = outerStopped;
  if (stopped || h.done()) {
    h.destroy();
    return false;
  }
  return true;
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [id](const Entry& e) { return e.id == id && e.handle; });
}

size_t RoutineScheduler::RunningCount(const Component* owner) const {
  return std::count_if(entries_.begin(), entries_.end(),
                       [owner](const Entry& e) { return e.ownerKey == owner && e.handle; });
}

bool RoutineScheduler::IsDue(const Routine::promise_type& p) const {
  // A routine suspended in frame 10 is due in frame 11 at the earliest, even after a wait of 0
  // seconds.
  if (time_.frameCount <= p.suspendFrame) return false;
  switch (p.wake) {
    case Routine::WakeKind::Now:
    case Routine::WakeKind::NextFrame: return true;
    case Routine::WakeKind::GameTime: return time_.time + kTimeEpsilon >= p.wakeTime;
    case Routine::WakeKind::UnscaledTime: return time_.unscaledTime + kTimeEpsilon >= p.wakeTime;
    case Routine::WakeKind::Predicate: return !p.predicate || p.predicate();
  }
  return true;
}

void RoutineScheduler::Tick() {
  ticking_ = true;
  // Routines started during the loop are appended past `count` and wait for the next Tick. They
  // may also reallocate entries_, so entries are indexed anew after each Resume.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Routine::Handle h = entries_[i].handle;
    if (!h) continue;
    if (!entries_[i].owner) {
      // The owner is gone; its routines end with it.
      h.destroy();
      entries_[i].handle = {};
      continue;
    }
    if (!IsDue(h.promise())) continue;
    // Frees what the predicate captured before the routine goes on.
    h.promise().predicate = nullptr;
    if (!Resume(h)) entries_[i].handle = {};
  }
  ticking_ = false;
  Compact();
}

void RoutineScheduler::Compact() {
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.handle; }),
      entries_.end());
}

}  // namespace sevens
