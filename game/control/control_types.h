// Scenario scripts and tools reach the joystick, the user's players, the kick-off spots, the
// goal triggers, the celebration and the presentation helpers by name.
#pragma once

#include "engine/core/reflect.h"

namespace sevens {

void RegisterControlTypes(TypeRegistry& types);

}  // namespace sevens
