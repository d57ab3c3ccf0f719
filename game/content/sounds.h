// The game's sounds, synthesized at start-up instead of shipped as files: the kick, the
// referee's whistles, the crowd and the menu music. Each call builds the same samples every
// time (fixed noise seeds), peaks at -1 dBFS or lower and starts and ends silent, except the
// loops, whose last sample runs straight on into their first.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sevens::content {

struct PcmSound {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;  // interleaved when channels > 1
  bool loops = false;

  double Seconds() const;
};

/// A boot on the ball: a low thump with a leathery slap on top.
PcmSound KickSound();
/// The referee's end-of-half whistle: short, short, long.
PcmSound PauseWhistle();
/// One short sharp blast for the kick-off.
PcmSound ResumeWhistle();
/// Two short blasts to restart play.
PcmSound RestartWhistle();
/// The crowd erupting after a goal and dying down again.
PcmSound GoalRoar();
/// The crowd's falling "ooh" after a near miss.
PcmSound MissReaction();
/// Quiet stadium murmur for the whole match; loops.
PcmSound CrowdLoop();
/// Eight bars of upbeat menu music at 120 bpm; loops.
PcmSound MenuMusic();

/// What a sound is before it is made: its name, its length in samples (mono, at the rate of
/// PcmSound) and whether it loops.
struct SoundInfo {
  std::string_view name;
  int samples = 0;
  bool loops = false;
};
/// Every sound above, in the order AllSounds makes them.
std::vector<SoundInfo> SoundList();
/// The sound of that name from the list, made now.
std::optional<PcmSound> MakeSound(std::string_view name);

/// Every sound above, for the asset list.
std::vector<PcmSound> AllSounds();

}  // namespace sevens::content
