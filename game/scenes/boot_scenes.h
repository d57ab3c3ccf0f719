// The two scenes before the menus: the boot scene (build index 0) holds the advertising objects
// that live for the whole run and opens build index 1, the start-up scene of the audio manager,
// which opens "MainMenu" 2 s after it starts.
#pragma once

#include "engine/core/engine.h"

namespace sevens {

void BuildBootScene(Engine& engine);
void BuildSplashScene(Engine& engine);

}  // namespace sevens
