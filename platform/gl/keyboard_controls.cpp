/*
 * Turns key state into the touches and button presses that the on-screen controls take. Presses
 * and releases gather in a latch, are read into a control state, can be merged with another
 * device's state, and are then applied to the engine. Applying compares the state with what the
 * last call left down, so it has to run with an idle state too: that is what lifts the finger and
 * releases the buttons. The latch's EndFrame belongs after the state is read, or quick taps are
 * lost.
 */
#include "platform/gl/keyboard_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/screen_texture.h"
#include "platform/gl/ui_renderer.h"

namespace sevens::platform {

void KeyLatch::Press(KeyCode key) {
  down_[Index(key)] = true;
  tapped_[Index(key)] = true;
}

// Leaves the tap mark alone, so a key pressed and released between two frames still reads as held
// until EndFrame.
void KeyLatch::Release(KeyCode key) { down_[Index(key)] = false; }

bool KeyLatch::Held(KeyCode key) const { return down_[Index(key)] || tapped_[Index(key)]; }

ControlState ControlsFromKeys(const KeyLatch& keys) {
  auto any = [&](std::initializer_list<KeyCode> list) {
    return std::any_of(list.begin(), list.end(), [&](KeyCode k) { return keys.Held(k); });
  };
  ControlState s;
  const float x = (any({KeyCode::D, KeyCode::RightArrow}) ? 1.0f : 0.0f) -
                  (any({KeyCode::A, KeyCode::LeftArrow}) ? 1.0f : 0.0f);
  const float y = (any({KeyCode::W, KeyCode::UpArrow}) ? 1.0f : 0.0f) -
                  (any({KeyCode::S, KeyCode::DownArrow}) ? 1.0f : 0.0f);
  // Opposite keys cancel to 0, and a diagonal such as (1, 1) becomes about (0.71, 0.71), no longer
  // a push than a single key gives.
  s.stick = Vec2{x, y}.Normalized();
  s.pass = any({KeyCode::X, KeyCode::J, KeyCode::E});
  s.shoot = any({KeyCode::K, KeyCode::Space});
  s.tackle = any({KeyCode::L, KeyCode::C});
  s.sprint = any({KeyCode::LeftShift, KeyCode::RightShift});
  // Reads the press, not the hold: a key kept down would otherwise toggle the pause on every
  // frame.
  s.pauseToggle = keys.WentDown(KeyCode::P) || keys.WentDown(KeyCode::Escape);
  return s;
}

ControlState Merge(const ControlState& keyboard, const ControlState& other) {
  ControlState s;
  // One device's stick is taken whole; adding the two could exceed full length.
  s.stick = keyboard.stick.SqrLength() > 0 ? keyboard.stick : other.stick;
  s.pass = keyboard.pass || other.pass;
  s.shoot = keyboard.shoot || other.shoot;
  s.sprint = keyboard.sprint || other.sprint;
  s.tackle = keyboard.tackle || other.tackle;
  s.pauseToggle = keyboard.pauseToggle || other.pauseToggle;
  return s;
}

void KeyboardControls::Apply(Engine& engine, const ControlState& state) {
  Stick(engine, state.stick);
  Hold(engine, ControlAction::Pass, state.pass);
  Hold(engine, ControlAction::Shoot, state.shoot);
  Hold(engine, ControlAction::Sprint, state.sprint);
  Hold(engine, ControlAction::Tackle, state.tackle);
  if (state.pauseToggle) {
    TogglePause(engine);
    // The player has now chosen the pause state, so closing the help must not change it.
    helpPaused_ = false;
  }
}

bool KeyboardControls::TogglePause(Engine& engine) {
  // The buttons a finger would tap.
  UiButton* resume = buttons_(engine, ControlAction::Resume);
  UiButton* pause = buttons_(engine, ControlAction::Pause);
  UiButton* target = resume && resume->isActiveAndEnabled() ? resume : pause;
  if (!target || !target->CanPress()) return false;
  target->Click();
  return target == pause;
}

void KeyboardControls::OverlayKey(Engine& engine, KeyCode key, Overlay& overlay) {
  if (key == KeyCode::F1) {
    overlay.help = !overlay.help;
    HelpShown(engine, overlay.help);
  }
  if (key == KeyCode::F3) overlay.frameRate = !overlay.frameRate;
}

void KeyboardControls::HelpShown(Engine& engine, bool shown) {
  UiButton* resume = buttons_(engine, ControlAction::Resume);
  const bool pausedNow = resume && resume->isActiveAndEnabled();
  if (shown) {
    // When already paused, the toggle is skipped, as it would tap resume.
    helpPaused_ = !pausedNow && TogglePause(engine);
  } else if (helpPaused_) {
    helpPaused_ = false;
    // If play has resumed meanwhile, a toggle here would pause it again.
    if (pausedNow) TogglePause(engine);
  }
}

void KeyboardControls::Stick(Engine& engine, Vec2 stick) {
  Input* input = engine.Module<Input>();
  if (!input) return;
  GameObject* joystick = engine.Find(kJoystickName);
  const ScreenTexture* knob =
      joystick ? joystick->GetComponentInChildren<ScreenTexture>() : nullptr;
  const bool wanted = stick.SqrLength() > 1e-4f && knob && knob->isActiveAndEnabled();
  if (!wanted) {
    if (fingerDown_) input->InjectTouch(kStickFinger, TouchPhase::Ended, at_);
    fingerDown_ = false;
    return;
  }
  if (!fingerDown_) {
    // Down on the middle of the knob where it rests now, as a thumb would land.
    const Rect& r = knob->pixelInset;
    rest_ = {r.x + r.width / 2, r.y + r.height / 2};
    // Kept for the whole touch: a knob 120 wide with travel 0.5 reaches 60 pixels from its
    // starting middle.
    reach_ = r.width * travel;
    at_ = rest_;
    fingerDown_ = true;
    input->InjectTouch(kStickFinger, TouchPhase::Began, at_);
  }
  const Vec2 target =
      rest_ + Vec2{std::clamp(stick.x, -1.0f, 1.0f), std::clamp(stick.y, -1.0f, 1.0f)} * reach_;
  // A steady stick sends no further touches.
  if (target != at_) {
    at_ = target;
    input->InjectTouch(kStickFinger, TouchPhase::Moved, at_);
  }
}

void KeyboardControls::Hold(Engine& engine, ControlAction action, bool held) {
  // Only the first four actions have a slot; Pause and Resume would index past the array.
  Handle<UiButton>& slot = held_[static_cast<size_t>(action)];
  if (held && !slot) {
    UiButton* button = buttons_(engine, action);
    if (button && button->CanPress()) {
      button->Press();
      slot = button;
    }
  } else if (!held && slot) {
    // Releases the button that was pressed, without asking the finder again.
    slot->Release();
    slot = {};
  }
}

}  // namespace sevens::platform
