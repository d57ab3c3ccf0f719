// The keyboard and the gamepad play through the same on-screen controls a finger would use: the
// stick by a finger of their own put down on the joystick's knob and pushed the way the keys
// point, the action buttons by pressing and releasing them. Nothing here knows the window, so
// the mapping runs and is tested headless.
#pragma once

#include <array>
#include <functional>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/input/key_code.h"
#include "engine/math/vec.h"
#include "engine/ui/ui_components.h"

namespace sevens::platform {

struct Overlay;

// Which keys are down, and which went down since the last frame: a tap quicker than a frame
// still counts for one frame.
class KeyLatch {
 public:
  void Press(KeyCode key);
  void Release(KeyCode key);
  // Down now, or pressed since the last EndFrame.
  bool Held(KeyCode key) const;
  bool WentDown(KeyCode key) const { return tapped_[Index(key)]; }
  void EndFrame() { tapped_.fill(false); }

 private:
  static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
  std::array<bool, kKeyCodeCount> down_{};
  std::array<bool, kKeyCodeCount> tapped_{};
};

// What the player asks for this frame, from whichever device.
struct ControlState {
  // -1..1 per axis, x to the right, y up the screen, as the stick reads.
  Vec2 stick;
  bool pass = false;
  bool shoot = false;
  bool sprint = false;
  bool tackle = false;
  // The pause key went down this frame.
  bool pauseToggle = false;
};

// WASD or the arrows steer; X, J or E passes, K or Space shoots, L or C tackles, Shift sprints, P
// pauses or resumes. Escape does what P does: it is the back key too, which has no route in a
// match, and a desktop player expects it to pause one.
ControlState ControlsFromKeys(const KeyLatch& keys);
// The keyboard where it asks for something, else the other device.
ControlState Merge(const ControlState& keyboard, const ControlState& other);

enum class ControlAction { Pass, Shoot, Sprint, Tackle, Pause, Resume };

class KeyboardControls {
 public:
  // The on-screen button of an action, or null while the screen has none.
  using ButtonFinder = std::function<UiButton*(Engine&, ControlAction)>;

  explicit KeyboardControls(ButtonFinder buttons) : buttons_(std::move(buttons)) {}

  // The finger that the keys put on the stick; far from the ids real fingers get.
  static constexpr int kStickFinger = 90;
  // The name of the stick's object, whose screen texture is its knob.
  static constexpr const char* kJoystickName = "Single Joystick";
  // A knob moves half its width from rest to the end of its travel.
  float travel = 0.5f;

  // Turns this frame's state into touches and button presses for the coming engine frame.
  void Apply(Engine& engine, const ControlState& state);
  // The help overlay came up or went: it pauses a running match while it shows, and resumes it
  // when it goes if it was what paused it.
  void HelpShown(Engine& engine, bool shown);
  // The keys the screen answers itself on every platform: F1 shows or hides the help (as
  // HelpShown), F3 the frame rate.
  void OverlayKey(Engine& engine, KeyCode key, Overlay& overlay);

 private:
  // Taps resume while the pause panel is up, pause otherwise; whether it tapped pause.
  bool TogglePause(Engine& engine);

  void Stick(Engine& engine, Vec2 stick);
  void Hold(Engine& engine, ControlAction action, bool held);

  ButtonFinder buttons_;
  bool fingerDown_ = false;
  Vec2 rest_;
  Vec2 at_;
  float reach_ = 0;
  std::array<Handle<UiButton>, 4> held_;
  bool helpPaused_ = false;
};

}  // namespace sevens::platform
