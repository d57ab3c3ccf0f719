// What a run plays, and so which way the autopilot walks the menus: a quick match, a single
// match or a cup.
#pragma once

#include <optional>
#include <string>

namespace sevens::sim {

enum class PlayMode { Quick, Single, Cup };

// "quick", "single", "cup".
const char* PlayModeName(PlayMode mode);
std::optional<PlayMode> PlayModeFromName(const std::string& name);

}  // namespace sevens::sim
