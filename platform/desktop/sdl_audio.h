// The sound card through SDL2: its own thread pulls the engine's mixer.
#pragma once

#include <memory>

#include "engine/audio/audio_device.h"

namespace sevens::platform {

// The default output device or, when there is none, the null device after one log line saying
// the game plays silent.
std::unique_ptr<AudioDevice> OpenAudioDevice();

}  // namespace sevens::platform
