// The computer team's classes as scenario scripts and tools reach them by name.
#pragma once

#include "engine/core/reflect.h"

namespace sevens {

void RegisterAiTypes(TypeRegistry& types);

}  // namespace sevens
