// The browser tests' window on the running game, on a page opened with ?test only: the page's
// script reads the game by the names a scenario script uses (window.sevensTest.read(
// "GameManager.playerScore"), "@QuitDialog.active", "Prefs.int.matchNumber"), lists the buttons a
// finger could press now with where they are on the page, and finds where an object shows there.
// It reads; whatever the tests do to the game they do with the browser's fingers and keys, but
// for .call(PATH), a scenario's `call`, for the end of a match that a test cannot wait out.
#pragma once

#include "engine/core/engine.h"
#include "platform/gl/game_hooks.h"

namespace sevens::app {

// Adds the hook to `engine` as a module: the page's script reaches it while the engine lives.
// Positions go to the page in the CSS pixels of the canvas of that selector.
void InstallTestHook(Engine& engine, const platform::GameHooks& hooks, const char* canvas);

}  // namespace sevens::app
