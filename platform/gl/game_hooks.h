// What the game hands to a platform's loop, which knows nothing of it: its scenes and classes,
// the pictures it paints, the buttons the keys press, and the autopilot.
#pragma once

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "platform/gl/keyboard_controls.h"
#include "platform/gl/menu_focus.h"
#include "platform/gl/texture_library.h"

namespace sevens::platform {

struct GameHooks {
  // Registers the game's scenes and classes on a fresh engine.
  std::function<void(Engine&)> install;
  TextureSource textures;
  KeyboardControls::ButtonFinder buttons;
  // Which of the older screen pictures the menu focus may press.
  MenuFocus::PressableFinder pressable;
  // Plays the user's side for this frame, through the same touches a person would make.
  std::function<void(Engine&)> autopilot;
  // Called when the player can no longer see the game (a hidden page): a running match pauses at
  // once.
  std::function<void()> pauseMatch;
  // The scene the render benchmark plays.
  std::string benchScene = "MatchScene";
};

}  // namespace sevens::platform
