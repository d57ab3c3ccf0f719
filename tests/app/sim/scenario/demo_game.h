// A small game of the scenario runner's own, for tests of the runner that need no football: a
// match record, a pass button, a screen button, a figure with clips, a speaker and a ball, on two
// scenes ("DemoBoot" leads to "DemoScene").
#pragma once

#include "app/sim/engine_world.h"

namespace sevens {

void InstallDemoGame(Engine& engine, sim::EngineWorld& world);

}  // namespace sevens
