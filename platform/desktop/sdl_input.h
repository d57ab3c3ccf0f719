// SDL's devices into the engine's one input path: the keyboard's keys by the engine's names, the
// mouse and a touch screen as fingers, the gamepad as the stick and buttons a finger would press.
#pragma once

#include <SDL.h>

#include <map>
#include <optional>

#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/math/vec.h"
#include "platform/desktop/window.h"
#include "platform/gl/keyboard_controls.h"
#include "platform/gl/menu_focus.h"

namespace sevens::platform {

// The engine's name of an SDL key, or none for a key the game has no use for. Android's back key
// is Escape, the game's back key.
std::optional<KeyCode> KeyFromSdl(SDL_Keycode key);

// The gamepad's sticks and buttons, read every frame.
class Gamepads {
 public:
  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Opens a gamepad that was plugged in, closes one that was pulled out.
  void Handle(const SDL_Event& e);
  // Also reports the Back button as the back key, and in `menu` the d-pad's and A's presses.
  ControlState Read(Input& input, MenuKeys& menu);

 private:
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  bool start_ = false;
  bool back_ = false;
  Vec2 dpad_;
  bool a_ = false;
};

// Mouse and touch screen to the engine's fingers: the mouse is finger 0, each finger on a touch
// screen gets the next free id from 1.
class Pointers {
 public:
  void Handle(const SDL_Event& e, Input& input, const Window& window);

 private:
  bool mouseDown_ = false;
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace sevens::platform
