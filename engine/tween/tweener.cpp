/*
 * Queues property animations and advances them once per frame. The public calls go through Add,
 * which only appends to tweens_; Update later waits out the delay, reads the starting value, then
 * writes eased values until the target is reached. Ended tweens are merely marked done, and the
 * sweep closing Update removes them, so indices stay valid while completion handlers run.
 */
#include "engine/tween/tweener.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/ui/screen_texture.h"
#include "engine/ui/ui_components.h"

namespace sevens {
namespace {

// Clocks are sums of float frame times: a tween of N frames must still end on frame N.
constexpr double kTimeEpsilon = 1e-6;

// The order matters: Read takes the first entry's alpha as the start of a fade, so a UiImage goes
// before a UiText. The pointers lead into the components and are meant for immediate use.
std::vector<Color*> ColorsOf(GameObject& o) {
  std::vector<Color*> out;
  for (UiImage* c : o.GetComponents<UiImage>()) out.push_back(&c->color);
  for (UiText* c : o.GetComponents<UiText>()) out.push_back(&c->color);
  for (ScreenTexture* c : o.GetComponents<ScreenTexture>()) out.push_back(&c->color);
  for (ScreenText* c : o.GetComponents<ScreenText>()) out.push_back(&c->color);
  return out;
}

}  // namespace

void Tweener::MoveTo(GameObject* object, Vec3 target, float duration, TweenOptions options) {
  // A null object passes through here so that Add can log it.
  const bool ui = object && object->GetComponent<UiRect>();
  Add("MoveTo", object, ui ? Property::AnchoredPosition : Property::Position, target, duration,
      std::move(options));
}

void Tweener::ScaleTo(GameObject* object, Vec3 target, float duration, TweenOptions options) {
  Add("ScaleTo", object, Property::Scale, target, duration, std::move(options));
}

void Tweener::AlphaTo(GameObject* object, float alpha, float duration, TweenOptions options) {
  if (object && ColorsOf(*object).empty()) {
    Log::Warning("AlphaTo: '" + object->name() + "' has no image or text to fade");
    return;
  }
  Add("AlphaTo", object, Property::Alpha, {alpha, 0, 0}, duration, std::move(options));
}

void Tweener::Add(const char* verb, GameObject* object, Property property, Vec3 target,
                  float duration, TweenOptions&& options) {
  if (!object) {
    Log::Error(std::string(verb) + " with no object: ignored");
    return;
  }
  std::optional<EaseFunction> ease = FindEasing(options.easing);
  if (!ease) {
    Log::Warning(std::string(verb) + " on '" + object->name() + "': unknown easing '" +
                 options.easing + "', using linear");
  }
  const Time& time = object->engine().time();
  // Negative delays and durations become zero. A zero duration reaches the target on the first
  // Update after the delay, before anything is divided by it.
  Tween t{.object = object,
          .property = property,
          .to = target,
          .createdAt = options.ignoreTimeScale ? time.unscaledTime : time.time,
          .delay = std::max(0.0f, options.delay),
          .duration = std::max(0.0f, duration),
          .ease = ease.value_or(*FindEasing("linear")),
          .unscaled = options.ignoreTimeScale,
          .onComplete = std::move(options.onComplete)};
  tweens_.push_back(std::move(t));
}

void Tweener::Stop(GameObject* object) {
  for (Tween& t : tweens_) {
    // Marked rather than erased, because a completion handler may call this while Update is
    // walking the vector.
    if (t.object == object) t.done = true;
  }
}

bool Tweener::IsTweening(const GameObject* object) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const Tween& t) { return !t.done && t.object.get() == object; });
}

void Tweener::TakeOver(size_t starting) {
  const Tween& s = tweens_[starting];
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween& t = tweens_[i];
    // Tweens still waiting for their delay are spared. With a 2 s move running and another queued
    // with a 0.5 s delay, the first runs until 0.5 s, then the second ends it and continues from
    // the position reached.
    if (i != starting && t.started && !t.done && t.property == s.property && t.object == s.object) {
      t.done = true;
    }
  }
}

Vec3 Tweener::Read(GameObject& o, Property property) {
  switch (property) {
    case Property::Position: return o.transform().position();
    case Property::AnchoredPosition: {
      const UiRect* r = o.GetComponent<UiRect>();
      return r ? Vec3{r->anchoredPosition.x, r->anchoredPosition.y, 0} : Vec3{};
    }
    case Property::Scale: return o.transform().localScale();
    case Property::Alpha: {
      const std::vector<Color*> colors = ColorsOf(o);
      return {colors.empty() ? 0 : colors.front()->a, 0, 0};
    }
  }
  return {};
}

void Tweener::Write(GameObject& o, Property property, Vec3 value) {
  switch (property) {
    case Property::Position: o.transform().setPosition(value); return;
    case Property::AnchoredPosition:
      if (UiRect* r = o.GetComponent<UiRect>()) r->anchoredPosition = {value.x, value.y};
      return;
    case Property::Scale: o.transform().setLocalScale(value); return;
    case Property::Alpha:
      for (Color* c : ColorsOf(o)) c->a = value.x;
      return;
  }
}

void Tweener::Update(Engine& engine) {
  const Time& time = engine.time();
  // Tweens started by an onComplete wait for the next frame.
  const size_t count = tweens_.size();
  // Indexed, since a handler that adds tweens can reallocate the vector.
  for (size_t i = 0; i < count; ++i) {
    Tween& t = tweens_[i];
    if (t.done) continue;
    GameObject* o = t.object.get();
    if (!o) {
      t.done = true;
      continue;
    }
    // Created at 10 with delay 0.5 and duration 2, a tween at time 11.5 has elapsed 1, so progress
    // is 0.5; easeInQuad makes that 0.25, and a move from 0 to 8 stands at 2.
    const double elapsed = (t.unscaled ? time.unscaledTime : time.time) - t.createdAt - t.delay;
    if (elapsed + kTimeEpsilon < 0) continue;
    if (!t.started) {
      TakeOver(i);
      t.started = true;
      t.from = Read(*o, t.property);
    }
    if (elapsed + kTimeEpsilon >= t.duration) {
      // Writes the target itself, so rounding in the easing or the blend leaves no remainder.
      Write(*o, t.property, t.to);
      t.done = true;
      // The handler may start tweens, which can move `t`: take it out first.
      if (auto onComplete = std::move(t.onComplete)) onComplete();
      continue;
    }
    // The clamp covers an elapsed time slightly below zero, which the tolerance above lets
    // through. The eased result is not clamped, so easeOutBack can pass the target.
    const float e = t.ease(Clamp01(static_cast<float>(elapsed / t.duration)));
    Write(*o, t.property, t.from + (t.to - t.from) * e);
  }
  std::erase_if(tweens_, [](const Tween& t) { return t.done; });
}

}  // namespace sevens
