#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace sevens {
namespace {

// Adds `frames` frames of `clip`, read from clip frame `from` onwards `step` clip frames apart
// with linear interpolation, to the stereo frames at `out`. Every read lies before the clip's
// end; the last frame of a looping clip blends into its first.
void AddSamples(const AudioClip& clip, double from, double step, int frames, bool loop, float gain,
                float* out) {
  const int16_t* data = clip.samples().data();
  gain /= AudioClip::kFullScale;
  const size_t last = clip.frames() - 1;
  const bool stereo = clip.channels() == 2;
  for (int k = 0; k < frames; ++k) {
    const double p = from + k * step;
    // Rounding could put the final read a hair past the end.
    const size_t i = std::min(static_cast<size_t>(p), last);
    const size_t j = i < last ? i + 1 : (loop ? 0 : last);
    const float t = static_cast<float>(p - static_cast<double>(i));
    float* frame = out + 2 * k;
    if (stereo) {
      const float l0 = data[2 * i], l1 = data[2 * j], r0 = data[2 * i + 1], r1 = data[2 * j + 1];
      frame[0] += (l0 + (l1 - l0) * t) * gain;
      frame[1] += (r0 + (r1 - r0) * t) * gain;
    } else {
      const float s0 = data[i], s1 = data[j];
      const float s = (s0 + (s1 - s0) * t) * gain;
      frame[0] += s;
      frame[1] += s;
    }
  }
}

}  // namespace

AudioMixer::EmitterId AudioMixer::AddEmitter() {
  std::lock_guard lock(mutex_);
  const EmitterId id = nextEmitter_++;
  emitters_.emplace(id, EmitterSettings{});
  return id;
}

void AudioMixer::RemoveEmitter(EmitterId emitter) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [&](const Voice& v) { return v.emitter == emitter; });
  emitters_.erase(emitter);
}

void AudioMixer::SetEmitter(EmitterId emitter, EmitterSettings settings) {
  settings.volume = std::clamp(settings.volume, 0.0f, 1.0f);
  settings.pitch = std::max(settings.pitch, 0.0f);
  std::lock_guard lock(mutex_);
  if (auto it = emitters_.find(emitter); it != emitters_.end()) it->second = settings;
}

void AudioMixer::Play(EmitterId emitter, AudioClipPtr clip, bool loop) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [&](const Voice& v) { return v.emitter == emitter && v.main; });
  // An empty clip has nothing to play: it ends the moment it starts.
  if (!clip || clip->frames() == 0 || !emitters_.contains(emitter)) return;
  voices_.push_back({.emitter = emitter, .clip = std::move(clip), .loop = loop, .main = true});
}

void AudioMixer::SetLoop(EmitterId emitter, bool loop) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (v.emitter == emitter && v.main) v.loop = loop;
  }
}

void AudioMixer::PlayOneShot(EmitterId emitter, AudioClipPtr clip, float volumeScale) {
  std::lock_guard lock(mutex_);
  if (!clip || clip->frames() == 0 || !emitters_.contains(emitter)) return;
  voices_.push_back(
      {.emitter = emitter, .clip = std::move(clip), .gain = std::max(volumeScale, 0.0f)});
}

void AudioMixer::Stop(EmitterId emitter) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [&](const Voice& v) { return v.emitter == emitter; });
}

bool AudioMixer::IsPlaying(EmitterId emitter) const {
  std::lock_guard lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.emitter == emitter; });
}

float AudioMixer::listenerVolume() const {
  std::lock_guard lock(mutex_);
  return listenerVolume_;
}

void AudioMixer::setListenerVolume(float volume) {
  std::lock_guard lock(mutex_);
  listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioMixer::paused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

void AudioMixer::setPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}

void AudioMixer::Mix(float* out, int frames, int channels, int sampleRate) {
  const size_t count = static_cast<size_t>(frames);
  std::lock_guard lock(mutex_);
  stereo_.assign(2 * count, 0.0f);
  Advance(frames, sampleRate, stereo_.data());
  // Down at once to what the loudest frame allows, back up towards 1 smoothly.
  const float recover =
      1.0f - std::exp(-1.0f / (kLimiterRelease * static_cast<float>(std::max(sampleRate, 1))));
  for (size_t f = 0; f < count; ++f) {
    const float peak = std::max(std::fabs(stereo_[2 * f]), std::fabs(stereo_[2 * f + 1]));
    limiterGain_ += (1.0f - limiterGain_) * recover;
    if (peak * limiterGain_ > kCeiling) limiterGain_ = kCeiling / peak;
    const float left = std::clamp(stereo_[2 * f] * limiterGain_, -kCeiling, kCeiling);
    const float right = std::clamp(stereo_[2 * f + 1] * limiterGain_, -kCeiling, kCeiling);
    float* frame = out + f * static_cast<size_t>(channels);
    if (channels == 1) {
      frame[0] = 0.5f * (left + right);
      continue;
    }
    frame[0] = left;
    frame[1] = right;
    std::fill(frame + 2, frame + channels, 0.0f);
  }
}

void AudioMixer::Skip(int frames, int sampleRate) {
  std::lock_guard lock(mutex_);
  Advance(frames, sampleRate, nullptr);
}

void AudioMixer::Advance(int frames, int sampleRate, float* stereo) {
  if (paused_) return;
  for (Voice& v : voices_) AdvanceVoice(v, emitters_.at(v.emitter), frames, sampleRate, stereo);
  std::erase_if(voices_, [](const Voice& v) { return v.done; });
}

void AudioMixer::AdvanceVoice(Voice& v, const EmitterSettings& settings, int frames, int sampleRate,
                              float* stereo) const {
  const double end = static_cast<double>(v.clip->frames());
  const double step = static_cast<double>(settings.pitch) * v.clip->sampleRate() / sampleRate;
  const float gain = settings.mute ? 0.0f : listenerVolume_ * settings.volume * v.gain;
  // A silent voice only moves on, by the same arithmetic as one that is heard.
  if (gain == 0) stereo = nullptr;
  for (int f = 0; f < frames;) {
    // Output frames up to the clip's end; at pitch 0 the sound holds for the whole request.
    int run = frames - f;
    if (step > 0) {
      run = static_cast<int>(std::min<double>(run, std::ceil((end - v.position) / step)));
    }
    if (stereo) AddSamples(*v.clip, v.position, step, run, v.loop, gain, stereo + 2 * f);
    v.position += run * step;
    f += run;
    if (v.position >= end) {
      if (!v.loop) {
        v.done = true;
        return;
      }
      v.position = std::fmod(v.position, end);
    }
  }
}

}  // namespace sevens
