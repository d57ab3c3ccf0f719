// Makes the match screen's components reachable by name from scenario scripts and tools.
#pragma once

#include "engine/core/reflect.h"

namespace sevens {

void RegisterMatchScreenTypes(TypeRegistry& types);

}  // namespace sevens
