// The game's synthesized sounds as engine clips, made once per run on first use.
#pragma once

#include <string_view>

#include "engine/audio/audio_clip.h"

namespace sevens {

// "kick", "pause_whistle", "resume_whistle", "restart_whistle", "goal_roar", "miss_reaction",
// "crowd_loop", "menu_music"; null for any other name.
AudioClipPtr GameSound(std::string_view name);

}  // namespace sevens
