// The two scenes before the menus: the boot scene (build index 0) holds the advertising objects
// that live for the whole run and opens build index 1, the start-up scene of the audio manager,
// which opens "MainMenu" 2 s after it starts.
#pragma once

#include <optional>
#include <string>

#include "engine/core/engine.h"

namespace sevens {

// `adConfigUrl`, when given, is where the advertising manager fetches the remote ad configuration
// from instead of its built-in address: set as the scene builds it, before anything starts.
void BuildBootScene(Engine& engine, const std::optional<std::string>& adConfigUrl);
void BuildSplashScene(Engine& engine);

}  // namespace sevens
