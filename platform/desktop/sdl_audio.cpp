/*
 * Plays the engine's mixer through SDL's default output, or falls back to a silent device. A
 * device opens paused, and only attaching a mixer lets SDL's audio thread start asking for
 * samples. The rate and channel count are settled before that, so the mixer pointer alone is
 * atomic.
 */
#include "platform/desktop/sdl_audio.h"

#include <SDL.h>

#include <atomic>
#include <string>

#include "engine/core/log.h"

namespace sevens::platform {
namespace {

class SdlAudioDevice : public AudioDevice {
 public:
  SdlAudioDevice() = default;
  // Closing the device first ends the callbacks, which use this object. The quit pairs with the
  // init in OpenAudioDevice, also when Open has failed.
  ~SdlAudioDevice() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(std::string& error) {
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Pull;
    want.userdata = this;
    // SDL may pick another rate or channel count but must keep the sample format, so Pull can
    // write floats.
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
      error = SDL_GetError();
      return false;
    }
    rate_ = have.freq;
    channels_ = have.channels;
    return true;
  }

  void Attach(AudioMixer& mixer) override {
    mixer_.store(&mixer);
    SDL_PauseAudioDevice(device_, 0);
  }

 private:
  static void Pull(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    // A frame is one sample for each channel: 8192 bytes of stereo are 2048 floats, or 1024
    // frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / device->channels_;
    if (AudioMixer* mixer = device->mixer_.load()) {
      mixer->Mix(out, frames, device->channels_, device->rate_);
    } else {
      SDL_memset(stream, 0, static_cast<size_t>(bytes));
    }
  }

  SDL_AudioDeviceID device_ = 0;
  int rate_ = 48000;
  int channels_ = 2;
  std::atomic<AudioMixer*> mixer_{nullptr};
};

}  // namespace

std::unique_ptr<AudioDevice> OpenAudioDevice() {
  std::string error;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
  } else {
    auto device = std::make_unique<SdlAudioDevice>();
    if (device->Open(error)) {
      const char* driver = SDL_GetCurrentAudioDriver();
      Log::Info(std::string("sound through SDL's ") + (driver ? driver : "default") + " driver");
      return device;
    }
  }
  Log::Warning("no sound device (" + error + "): the game plays silent");
  return std::make_unique<NullAudioDevice>();
}

}  // namespace sevens::platform
