// The desktop's way of keeping a player's data: both stores in SQLite files of the data
// directory, beside the ad profile there.
#pragma once

#include <filesystem>

#include "engine/runtime/runtime.h"

namespace sevens {

// Reads the ad profile from `dataDir` and keeps prefs.sqlite and push.sqlite in it.
void UseDataDirectory(RuntimeOptions& options, const std::filesystem::path& dataDir);

}  // namespace sevens
