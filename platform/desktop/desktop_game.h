// The desktop game's frame loop: window and input in, the engine's frame, the 3D view and the
// screen drawn, sound from the card; plus screenshots and the render benchmark. What belongs to
// the game itself (its scenes, its pictures, which buttons mean what) comes in through hooks.
#pragma once

#include <chrono>

#include "platform/desktop/desktop_options.h"
#include "platform/gl/game_hooks.h"

namespace sevens::platform {

// Runs until the window closes (or the screenshot or benchmark is done); the process's exit code.
int RunDesktop(const DesktopOptions& options, const GameHooks& hooks,
               std::chrono::steady_clock::time_point processStart);

}  // namespace sevens::platform
