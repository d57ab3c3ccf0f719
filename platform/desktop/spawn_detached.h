// Starting a program of the desktop's without waiting for it, the one way the game starts a
// process.
#pragma once

#include <string>
#include <vector>

namespace sevens::platform {

// Starts argv[0], found on PATH, with exactly these arguments and no shell, without waiting for
// it; a background thread reaps it when it ends. False, with a warning, if it cannot start.
bool SpawnDetached(const std::vector<std::string>& argv);

}  // namespace sevens::platform
