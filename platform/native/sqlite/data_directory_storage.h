// The desktop's way of keeping a player's data: the preference store in an SQLite file of the data
// directory, beside the push queue and the ad profile there.
#pragma once

#include <filesystem>

#include "engine/runtime/runtime.h"

namespace sevens {

// Keeps prefs.sqlite, the push queue and the ad profile in `dataDir`.
void UseDataDirectory(RuntimeOptions& options, const std::filesystem::path& dataDir);

}  // namespace sevens
