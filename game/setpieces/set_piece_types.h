// The set-piece classes as scenario scripts and tools reach them by name.
#pragma once

#include "engine/core/reflect.h"

namespace sevens {

void RegisterSetPieceTypes(TypeRegistry& types);

}  // namespace sevens
