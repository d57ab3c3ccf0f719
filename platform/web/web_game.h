// The game in a browser page: the canvas, the browser's fingers, mouse and keys into the engine,
// the engine's frame on each of the browser's frames, the 3D view and the screen drawn through
// WebGL 2, sound through Web Audio, the player's data in the browser's storage, HTTP through
// fetch(). The page has one thread: whatever the desktop does on threads of its own happens
// between two frames here. What belongs to the game comes in through the hooks, as on the
// desktop.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/gl/game_hooks.h"

namespace sevens::web {

struct WebOptions {
  // The canvas the game draws on and takes touches from; the page sizes it to the screen's pixels.
  const char* canvas = "#canvas";
  // Work that can wait until the first frame shows (the sounds made before they are heard).
  std::function<void()> afterFirstFrame;
  // The autopilot plays the user's side, menus and all, as the desktop's --autoplay.
  bool autoplay = false;
  // The simulated ad networks' profile (an ad_profile.json's text) over their defaults, as the
  // desktop's --ad-profile FILE.
  std::optional<std::string> adProfile;
};

// Starts the game on the browser's frames and returns: the page runs it from then on, until the
// game quits and the page shows its closing card. False, with the reason logged, where the page
// cannot run it (no WebGL 2).
bool RunWeb(const WebOptions& options, platform::GameHooks hooks);

// The value of a parameter of the page's query ("?config=ADDRESS"); none without one.
std::optional<std::string> QueryParameter(const char* name);

}  // namespace sevens::web
