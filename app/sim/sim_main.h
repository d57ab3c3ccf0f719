// The command line of the headless runner, shared by sevens-sim and the test runners that play
// scenarios against scenes of their own.
#pragma once

#include <functional>

#include "app/sim/engine_world.h"
#include "app/sim/play_options.h"
#include "engine/core/engine.h"

namespace sevens::sim {

// Registers the scenes and reflected classes of a game on a freshly made engine, and tells the
// world where the game's named audio sources are.
using GameInstaller = std::function<void(Engine&, EngineWorld&)>;

// `play` serves whole runs, the benchmark and the soak; a runner without one only plays scenarios.
int SimMain(int argc, char** argv, const GameInstaller& install, const HeadlessPlayer& play = {});

}  // namespace sevens::sim
