/*
 * Plays a figure's clips one at a time and hands over to queued ones without losing time. states_
 * owns the clip states, while current_ and queue_ point into it. Play, PlayQueued and Stop change
 * those two, and Update moves the current clip on through Advance, which starts the next queued
 * clip when one ends.
 */
#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace sevens {
namespace {

constexpr double kTimeEpsilon = Animation::kTimeEpsilon;

// Where the clip comes to an end for a clip queued behind it, seen from clip time `from`.
double CycleEnd(const AnimationState& s, double from) {
  const double length = s.length();
  switch (s.wrapMode()) {
    case WrapMode::Once:
    // A clip already held past its length ends where it stands, so the whole frame goes to the
    // next clip.
    case WrapMode::ClampForever: return std::max(length, from);
    case WrapMode::Loop:
    // A ping-pong cycle here is one leg, forwards or backwards. With length 2 and `from` 4.5,
    // floor(2.25) + 1 = 3 legs, so the end is at 6.
    case WrapMode::PingPong: return (std::floor((from + kTimeEpsilon) / length) + 1) * length;
  }
  return length;
}

}  // namespace

void AnimationState::setSpeed(float speed) { speed_ = std::max(speed, 0.0f); }

float AnimationState::poseTime() const {
  const double n = time_ / clip_.length;
  switch (clip_.wrapMode) {
    case WrapMode::Once:
    case WrapMode::ClampForever: return static_cast<float>(std::clamp(n, 0.0, 1.0));
    case WrapMode::Loop: return static_cast<float>(n - std::floor(n));
    case WrapMode::PingPong: {
      // m is the place in a forward and backward pair, in [0, 2): n = 3.25 gives m = 1.25, a
      // quarter into the way back, so the pose is at 0.75.
      const double m = n - 2 * std::floor(n / 2);
      return static_cast<float>(m <= 1 ? m : 2 - m);
    }
  }
  return 0;
}

bool Animation::AddClip(AnimationClip clip) {
  // Written as a negation so that a NaN length is turned away too.
  if (!(clip.length > 0)) {
    Log::Warning("animation clip \"" + clip.name + "\" on " + gameObject().name() +
                 " has no length; not added");
    return false;
  }
  if (AnimationState* s = Find(clip.name)) {
    // The state object stays, so pointers to it in current_, in queue_ and with callers remain
    // valid.
    s->clip_ = std::move(clip);
  } else {
    states_.push_back(std::unique_ptr<AnimationState>(new AnimationState(std::move(clip))));
  }
  return true;
}

AnimationState* Animation::Find(std::string_view name) const {
  for (const auto& s : states_) {
    if (s->name() == name) return s.get();
  }
  return nullptr;
}

AnimationState* Animation::state(std::string_view name) { return Find(name); }
const AnimationState* Animation::state(std::string_view name) const { return Find(name); }

// Leaves the queue alone, since Advance calls this while later clips are still waiting.
void Animation::StartClip(AnimationState* s) {
  for (const auto& other : states_) {
    other->enabled_ = false;
    other->time_ = 0;
  }
  s->enabled_ = true;
  s->startFrame_ = engine().time().frameCount;
  current_ = s;
}

bool Animation::Play(std::string_view name) {
  AnimationState* s = Find(name);
  if (!s) {
    Log::Warning("no animation clip \"" + std::string(name) + "\" on " + gameObject().name());
    return false;
  }
  // Reached only for a known clip: an unknown name leaves the playing clip and the queue as they
  // were.
  queue_.clear();
  StartClip(s);
  return true;
}

bool Animation::PlayQueued(std::string_view name) {
  if (!isPlaying()) return Play(name);
  AnimationState* s = Find(name);
  if (!s) {
    Log::Warning("no animation clip \"" + std::string(name) + "\" on " + gameObject().name());
    return false;
  }
  queue_.push_back(s);
  return true;
}

void Animation::Stop() {
  for (const auto& s : states_) {
    s->enabled_ = false;
    s->time_ = 0;
  }
  current_ = nullptr;
  queue_.clear();
}

void Animation::Stop(std::string_view name) {
  AnimationState* s = Find(name);
  if (!s) return;
  s->enabled_ = false;
  s->time_ = 0;
  std::erase(queue_, s);
  if (current_ == s) {
    current_ = nullptr;
    queue_.clear();
  }
}

void Animation::Update() { Advance(engine().time().deltaTime); }

void Animation::Advance(double dt) {
  AnimationState* s = current_;
  if (!s || !s->enabled_ || s->startFrame_ == engine().time().frameCount) return;
  // Taken before the move, so CycleEnd finds the end of the cycle the frame began in even when the
  // frame steps over it.
  double from = s->time_;
  s->time_ += dt * s->speed_;
  for (;;) {
    double end;
    if (!queue_.empty()) {
      end = CycleEnd(*s, from);
    } else if (s->wrapMode() == WrapMode::Once) {
      end = s->length();
    } else {
      // With nothing queued, the other wrap modes have no end and their time keeps growing.
      return;
    }
    if (s->time_ + kTimeEpsilon < end) return;
    // Game seconds of this frame left over after the clip's end.
    const double unused = s->speed_ > 0 ? std::clamp((s->time_ - end) / s->speed_, 0.0, dt) : 0.0;
    if (queue_.empty()) {
      s->time_ = s->length();
      s->enabled_ = false;
      return;
    }
    AnimationState* next = queue_.front();
    queue_.pop_front();
    StartClip(next);
    // Must follow StartClip, which sets the time to 0.
    next->time_ = unused * next->speed_;
    s = next;
    from = 0;
    // The loop then tests the new clip with only the time left, so a very short clip can end
    // within the same frame.
    dt = unused;
  }
}

// Stores places in states_ instead of pointers, with -1 for no current clip.
Animation::Snapshot Animation::Save() const {
  Snapshot s;
  auto indexOf = [this](const AnimationState* state) {
    for (size_t i = 0; i < states_.size(); ++i) {
      if (states_[i].get() == state) return static_cast<int>(i);
    }
    return -1;
  };
  for (const auto& state : states_) s.states.push_back(*state);
  s.current = indexOf(current_);
  for (const AnimationState* queued : queue_) s.queue.push_back(indexOf(queued));
  return s;
}

void Animation::Restore(const Snapshot& s) {
  // With a different number of clips the indices would not fit, so nothing is restored.
  if (s.states.size() != states_.size()) return;
  // Assigns into the existing objects, which keeps pointers from state() valid.
  for (size_t i = 0; i < states_.size(); ++i) *states_[i] = s.states[i];
  current_ = s.current >= 0 ? states_[static_cast<size_t>(s.current)].get() : nullptr;
  queue_.clear();
  for (int i : s.queue) {
    if (i >= 0) queue_.push_back(states_[static_cast<size_t>(i)].get());
  }
}

}  // namespace sevens
