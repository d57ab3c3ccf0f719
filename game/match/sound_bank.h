// The game's synthesized sounds as engine clips, one of each for the whole run. A clip's samples
// are made the first time something reads them, so a run where nothing is heard never makes them.
#pragma once

#include <string_view>

#include "engine/audio/audio_clip.h"

namespace sevens {

// "kick", "pause_whistle", "resume_whistle", "restart_whistle", "goal_roar", "miss_reaction",
// "crowd_loop", "menu_music"; null for any other name.
AudioClipPtr GameSound(std::string_view name);

// Makes the samples of every sound now, side by side, for a run that will be heard: the first
// play of each then does not wait for it.
void PrepareGameSounds();

// The level of every referee's whistle in the mix: piercing on its own, with room left for the
// crowd and a second whistle under it.
inline constexpr float kWhistleVolume = 0.5f;

}  // namespace sevens
