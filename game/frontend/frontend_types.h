// The front end's classes as scenario scripts and tools reach them by name, and its class-wide
// state for tests.
#pragma once

#include "engine/core/reflect.h"

namespace sevens {

void RegisterFrontendTypes(TypeRegistry& types);

// Tests only: the selection indices, the screens' instances, the kit materials and the store
// settings back to their start values. The game never resets them.
void ResetFrontendStateForTesting();

}  // namespace sevens
