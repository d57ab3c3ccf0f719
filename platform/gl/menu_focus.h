// Menus by keyboard and gamepad: a focus that the arrows, the d-pad and Tab move between the
// buttons on the screen, and Return, Space or the gamepad's A press the focused one with a tap of
// a finger of their own at its middle, the way a person would. The buttons are whatever a finger
// could press now: retained buttons that are on top where they show, immediate-mode buttons of the
// last frame, and those of the older screen pictures that the game says are pressable; never an
// advertisement. An arrow that a button of the screen answers to presses it instead of moving the
// focus. Nothing here knows the window, so it runs and is tested headless.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/math/vec.h"
#include "engine/ui/screen_texture.h"
#include "engine/ui/ui_types.h"
#include "platform/gl/keyboard_controls.h"

namespace sevens::platform {

// What the keys and the gamepad ask of the menus this frame.
struct MenuKeys {
  // A direction went down: x to the right, y up the screen.
  Vec2 move;
  // Tab (+1) or Shift+Tab (-1).
  int step = 0;
  // Return went down: it means nothing else, so it presses during play too.
  bool press = false;
  // Space or the gamepad's A went down: they shoot while the stick plays.
  bool pressOffPitch = false;
};

// The arrows move, Tab and Shift+Tab step, Return and Space press.
MenuKeys MenuKeysFromKeys(const KeyLatch& keys);
MenuKeys Merge(const MenuKeys& a, const MenuKeys& b);

class MenuFocus {
 public:
  // Which of the older screen pictures act when a finger taps them.
  using PressableFinder = std::function<bool(const ScreenTexture&)>;

  MenuFocus(KeyboardControls::ButtonFinder buttons, PressableFinder pressable)
      : buttons_(std::move(buttons)), pressable_(std::move(pressable)) {}

  // The finger that presses the focused button; far from the ids real fingers get.
  static constexpr int kMenuFinger = 91;

  // Moves the focus and puts this frame's touch, before the engine's frame.
  void Apply(Engine& engine, const MenuKeys& keys);
  // A mouse or a finger went down: the focus hides until a key asks for it again.
  void Hide() { shown_ = false; }

  // Where the focused button is (pixels, bottom-left origin), while the focus shows.
  std::optional<Rect> focusRect() const;
  // The focused button's object (retained or screen picture), or null.
  GameObject* focusedObject() const;

  struct Target {
    Rect rect;
    // Where the finger goes down.
    Vec2 point;
    Handle<GameObject> object;
    // An immediate-mode button has no object: its caption and its place among them.
    std::string caption;
    int guiIndex = -1;
  };
  // The buttons a finger could press now, in reading order.
  std::vector<Target> Targets(Engine& engine) const;

 private:
  bool Same(const Target& a, const Target& b) const;
  // Whether the match's stick is on the screen and play runs: the arrows steer then.
  static bool Playing(Engine& engine);

  KeyboardControls::ButtonFinder buttons_;
  PressableFinder pressable_;
  std::optional<Target> focus_;
  bool shown_ = false;
  // A tap in progress: it lifts on the next frame, where it went down.
  std::optional<Vec2> tapAt_;
};

}  // namespace sevens::platform
