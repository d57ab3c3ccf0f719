// The live ad flow's classes as scenario scripts and tools reach them by name: the placement
// manager, the network mediation, the reward hooks and the simulated networks behind them
// ("AdNetworks").
#pragma once

#include "engine/core/reflect.h"

namespace sevens {

void RegisterAdTypes(TypeRegistry& types);

}  // namespace sevens
