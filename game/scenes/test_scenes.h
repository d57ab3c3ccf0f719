// Scenes for developers, registered after the game's own and reached by name only (the desktop's
// --scene NAME): no screen of the game opens them.
#pragma once

#include "engine/core/engine.h"

namespace sevens {

// "PluginTest": the older ad facade's test screen over the menus' background.
void BuildPluginTestScene(Engine& engine);

}  // namespace sevens
