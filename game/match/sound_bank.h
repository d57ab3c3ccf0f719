// The game's synthesized sounds as engine clips, made once per run on first use.
#pragma once

#include <string_view>

#include "engine/audio/audio_clip.h"

namespace sevens {

// "kick", "pause_whistle", "resume_whistle", "restart_whistle", "goal_roar", "miss_reaction",
// "crowd_loop", "menu_music"; null for any other name.
AudioClipPtr GameSound(std::string_view name);

// The level of every referee's whistle in the mix: piercing on its own, with room left for the
// crowd and a second whistle under it.
inline constexpr float kWhistleVolume = 0.5f;

}  // namespace sevens
