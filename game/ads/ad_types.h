// The live ad flow's classes as scenario scripts and tools reach them by name: the placement
// manager, the network mediation, the reward hooks and the simulated networks behind them
// ("AdNetworks").
#pragma once

#include "engine/core/engine.h"
#include "engine/core/reflect.h"

namespace sevens {

void RegisterAdTypes(TypeRegistry& types);

// The simulated networks' creatives carry the game's code of their network ("AdMob - network
// 2"), so whoever watches a run sees which slot of the rotation served.
void LabelSimulatedAdNetworks(Engine& engine);

}  // namespace sevens
