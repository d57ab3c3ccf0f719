// Tweens: an object's move, scale or fade towards a target over a time, eased, started from code
// and button handlers ("slide the panel in, then fade the title"). They advance in the modules'
// Update pass and land exactly on the target. When a tween starts, it takes over from a running
// tween of the same kind on the same object, so two moves never fight over one object; a tween of
// a destroyed object ends silently.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/math/vec.h"
#include "engine/tween/easing.h"

namespace sevens {

struct TweenOptions {
  // Seconds before it starts; the value it starts from is read then.
  float delay = 0;
  // A name FindEasing knows; any other logs a warning and runs linear.
  std::string easing = "linear";
  // Counts unscaled time, so it runs while the game is paused (menus over a stopped match).
  bool ignoreTimeScale = false;
  // Once the target is reached; not when the tween is stopped or taken over.
  std::function<void()> onComplete = {};
};

class Tweener : public EngineModule {
 public:
  void Update(Engine& engine) override;

  // An object with a UiRect moves its anchored position (x, y); others their world position.
  void MoveTo(GameObject* object, Vec3 target, float duration, TweenOptions options = {});
  // The local scale.
  void ScaleTo(GameObject* object, Vec3 target, float duration, TweenOptions options = {});
  // The alpha of every image and text on the object (UiImage, UiText, ScreenTexture,
  // ScreenText), starting from the first one's.
  void AlphaTo(GameObject* object, float alpha, float duration, TweenOptions options = {});
  // Leaves the object where its tweens got it and drops them, without their onComplete.
  void Stop(GameObject* object);
  // Whether the object has a tween running or waiting for its delay.
  bool IsTweening(const GameObject* object) const;

 private:
  enum class Property { Position, AnchoredPosition, Scale, Alpha };
  struct Tween {
    Handle<GameObject> object;
    Property property;
    // Read when the tween starts, after its delay.
    Vec3 from = {};
    Vec3 to;
    // On the clock the tween counts (game or unscaled time).
    double createdAt;
    double delay;
    double duration;
    EaseFunction ease;
    bool unscaled;
    std::function<void()> onComplete;
    bool started = false;
    bool done = false;
  };

  void Add(const char* verb, GameObject* object, Property property, Vec3 target, float duration,
           TweenOptions&& options);
  void TakeOver(size_t starting);
  static Vec3 Read(GameObject& object, Property property);
  static void Write(GameObject& object, Property property, Vec3 value);

  std::vector<Tween> tweens_;
};

}  // namespace sevens
