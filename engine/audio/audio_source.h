// A sound emitter on an object: its clip, restarted by Play, and one-shots that overlap it. The
// engine must have an AudioSystem when the source wakes; without one the source stays silent
// and says so once.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace sevens {

class AudioSource : public Component {
  SEVENS_COMPONENT(AudioSource)

 public:
  // The clip Play plays. Changing it leaves a sound that is playing alone; the next Play uses it.
  const AudioClipPtr& clip() const { return clip_; }
  void setClip(AudioClipPtr clip) { clip_ = std::move(clip); }

  // Whether the clip starts again at its end. Applies at once to the clip playing now.
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  // 0 to 1; applies to the clip and the one-shots playing now.
  float volume() const { return settings_.volume; }
  void setVolume(float volume);
  // Playback rate of the clip and the one-shots: a clip lasts length / pitch seconds. At least 0.
  float pitch() const { return settings_.pitch; }
  void setPitch(float pitch);
  // A muted source keeps playing, silently, and ends when it would have.
  bool mute() const { return settings_.mute; }
  void setMute(bool mute);
  // Plays the clip when the source first runs (its first frame enabled and active) and every
  // time it is enabled again after that.
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

  // Plays the clip from the beginning, restarting it if it is playing. One-shots go on.
  void Play();
  // Plays `clip` once over whatever else is playing, at volumeScale × volume; it does not change
  // clip(). One-shots count in isPlaying, and Stop ends them.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1);
  // Ends the clip and every one-shot.
  void Stop();
  // Whether the clip or a one-shot is sounding. A sound that does not loop ends after its
  // length / pitch seconds of real time.
  bool isPlaying() const;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Whether a sound may start now; warns when it may not.
  bool CanPlay(const AudioClipPtr& clip, const char* what) const;
  void PushSettings();

  AudioClipPtr clip_;
  bool loop_ = false;
  bool playOnAwake_ = false;
  AudioMixer::EmitterSettings settings_;
  AudioMixer* mixer_ = nullptr;
  AudioMixer::EmitterId emitter_ = 0;
  bool ran_ = false;
};

}  // namespace sevens
