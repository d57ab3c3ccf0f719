/*
 * These tests run a whole Engine with an AudioSystem module and check when sounds end and what
 * reaches the output. With no device handed in, time moves through Engine::Frame, which RunFor
 * calls, and the tests look at isPlaying. With a PulledDevice, playback moves as a test calls
 * AudioSystem::Mix, and the buffer it fills can be compared sample by sample. The timing and
 * mixing rules sit in tables whose rows each get a fresh Engine. The last tests check AudioClip
 * itself: when its samples are made, how many it keeps and how they are rounded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

namespace sevens {
namespace {

// A constant level, so mixed output is easy to predict.
AudioClipPtr Tone(double seconds, float level = 0.5f, int sampleRate = 22050) {
  // Rounding rather than truncating keeps a product that falls just under a whole number from
  // losing a frame. 0.5 s at 22050 Hz gives 11025 frames.
  const auto frames = static_cast<size_t>(std::lround(seconds * sampleRate));
  return AudioClip::Create("tone", 1, sampleRate, std::vector<float>(frames, level));
}

// Stands in for a sound card: only the test pulls frames, through AudioSystem::Mix.
class PulledDevice : public AudioDevice {
 public:
  void Attach(AudioMixer&) override {}
};

// Time is rounded to whole frames, so the time run can differ a little from the time asked for. At
// 24 fps, 0.55 s is 13.2 frames and runs as 13, or about 0.542 s, which is still past the end of a
// 0.5 s clip.
void RunFor(Engine& e, double seconds, float fps) {
  for (long i = std::lround(seconds * fps); i > 0; --i) e.Frame(1 / fps);
}

enum class Start { Play, OneShot, AtPoint };

// Rows are filled by position, so the order of these fields matters, and a row stops at the last
// field it changes from its default.
struct TimingCase {
  const char* what;
  Start start;
  float fps;
  double seconds;
  // The state expected once the time has run. For AtPoint it also says whether the object that
  // carries the sound still exists.
  bool playing;
  float pitch = 1;
  bool loop = false;
  float timeScale = 1;
  bool mute = false;
  bool paused = false;
};

// Every case plays a clip of 0.5 s.
const TimingCase kTimingCases[] = {
    {"before its end at 60 fps", Start::Play, 60, 0.45, true},
    {"after its end at 60 fps", Start::Play, 60, 0.55, false},
    {"before its end at 24 fps", Start::Play, 24, 0.45, true},
    {"after its end at 24 fps", Start::Play, 24, 0.55, false},
    {"pitch 2, before length / pitch", Start::Play, 60, 0.2, true, 2},
    {"pitch 2, after length / pitch", Start::Play, 60, 0.3, false, 2},
    {"a loop plays on", Start::Play, 60, 5, true, 1, true},
    {"a time scale of 0 does not hold sound", Start::Play, 60, 0.55, false, 1, false, 0},
    {"muted, before its end", Start::Play, 60, 0.45, true, 1, false, 1, true},
    {"muted, after its end", Start::Play, 60, 0.55, false, 1, false, 1, true},
    {"a paused listener holds sound", Start::Play, 60, 5, true, 1, false, 1, false, true},
    {"one-shot before its end", Start::OneShot, 60, 0.45, true},
    {"one-shot after its end", Start::OneShot, 24, 0.55, false},
    {"at a point, before its end", Start::AtPoint, 60, 0.45, true},
    {"at a point, after its end", Start::AtPoint, 24, 0.55, false},
};

TEST(AudioTiming, NullDeviceEndsSoundsAsACardWould) {
  for (const TimingCase& c : kTimingCases) {
    SCOPED_TRACE(c.what);
    Engine e;
    // No device is passed, so the time given to Frame is what brings a sound to its end.
    auto* audio = e.AddModule<AudioSystem>(e);
    auto* source = e.CreateObject("Ref")->AddComponent<AudioSource>();
    const AudioClipPtr clip = Tone(0.5);
    source->setPitch(c.pitch);
    source->setLoop(c.loop);
    source->setMute(c.mute);
    source->setClip(clip);
    audio->setPaused(c.paused);
    // With a scale of 0 the row still expects a 0.5 s clip to be over after 0.55 s, so playback
    // must follow the unscaled frame time.
    e.time().timeScale = c.timeScale;
    switch (c.start) {
      case Start::Play: source->Play(); break;
      case Start::OneShot: source->PlayOneShot(clip); break;
      case Start::AtPoint: audio->PlayClipAtPoint(clip, {3, 0, 4}); break;
    }
    RunFor(e, c.seconds, c.fps);
    if (c.start == Start::AtPoint) {
      // PlayClipAtPoint makes its own object, found here by name. It must be gone once the clip
      // has ended, so a null result is the right outcome in that row and the checks below need the
      // guard.
      GameObject* shot = e.Find("One shot audio");
      EXPECT_EQ(shot != nullptr, c.playing);
      if (shot) {
        EXPECT_TRUE(shot->GetComponent<AudioSource>()->isPlaying());
        EXPECT_EQ(shot->transform().position(), Vec3(3, 0, 4));
      }
    } else {
      EXPECT_EQ(source->isPlaying(), c.playing);
    }
  }
}

TEST(AudioTiming, PlayRestartsStopEndsEverything) {
  Engine e;
  e.AddModule<AudioSystem>(e);
  auto* source = e.CreateObject("Ref")->AddComponent<AudioSource>();
  source->setClip(Tone(0.5));
  source->Play();
  RunFor(e, 0.3, 60);
  // By the next check 0.75 s have passed since the first Play but 0.45 s since this one, so a 0.5
  // s clip is still playing only if Play went back to its start.
  source->Play();
  RunFor(e, 0.45, 60);
  EXPECT_TRUE(source->isPlaying());
  RunFor(e, 0.1, 60);
  EXPECT_FALSE(source->isPlaying());

  // A one-shot outlasts the clip and keeps the source playing; Play leaves it going.
  source->Play();
  source->PlayOneShot(Tone(1));
  RunFor(e, 0.3, 60);
  // The clip restarts at 0.3 s and ends at 0.8 s, while the one-shot runs until 1 s. At the check,
  // 0.9 s in, the one-shot alone can be keeping the source playing.
  source->Play();
  RunFor(e, 0.6, 60);
  EXPECT_TRUE(source->isPlaying());
  // The one-shot has 0.1 s left here, so Stop has to end it as well as the clip.
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST(AudioTiming, PlayOnAwakePlaysWhenTheSourceRunsAndIsEnabledAgain) {
  Engine e;
  e.AddModule<AudioSystem>(e);
  auto* source = e.CreateObject("Crowd")->AddComponent<AudioSource>();
  source->setClip(Tone(0.5));
  source->setLoop(true);
  source->setPlayOnAwake(true);
  // Setting the flag starts nothing by itself; the sound begins in the first frame.
  EXPECT_FALSE(source->isPlaying());
  e.Frame(1 / 60.f);
  EXPECT_TRUE(source->isPlaying());
  // Disabling silences the source at once, and enabling it starts the sound again with no frame in
  // between.
  source->setEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->setEnabled(true);
  EXPECT_TRUE(source->isPlaying());
}

struct MixCase {
  const char* what;
  std::vector<float> samples;
  int clipChannels;
  int clipRate;
  int outChannels;
  // Its size also sets how much is mixed: size / outChannels frames. It must therefore be a whole
  // multiple of outChannels.
  std::vector<float> expected;  // the first frames of output, interleaved
  float volume = 1;
  float listenerVolume = 1;
  int sources = 1;
  bool mute = false;
};

// The table below copies this, so it must stay above it. Its 64 frames are more than any row using
// it pulls, so the clip's end never shows in the output.
const std::vector<float> kHalf(64, 0.5f);

// Volumes multiply: 0.5 x 0.5 x 0.5 gives 0.125. Three voices at 0.5 add up to 1.5 and are held at
// the ceiling. The sample of 1.5 is stored as 1, so at volume 0.5 it comes out as 0.5. Mono output
// of 0.2 and -0.4 is their mean, -0.1. A 24000 Hz clip at 48000 Hz moves half a sample per frame,
// so 0 and 0.8 have 0.4 between them.
const MixCase kMixCases[] = {
    {"full volume passes the clip through", kHalf, 1, 48000, 2, {0.5f, 0.5f, 0.5f, 0.5f}},
    {"source volume scales", kHalf, 1, 48000, 2, {0.25f, 0.25f}, 0.5f},
    {"listener volume scales", kHalf, 1, 48000, 2, {0.125f, 0.125f}, 0.5f, 0.5f},
    {"listener volume 0 is silence", kHalf, 1, 48000, 2, {0, 0, 0, 0}, 1, 0},
    {"mute is silence", kHalf, 1, 48000, 2, {0, 0}, 1, 1, 1, true},
    {"voices that add up past full scale are held at the ceiling",
     kHalf,
     1,
     48000,
     2,
     {AudioMixer::kCeiling, AudioMixer::kCeiling},
     1,
     1,
     3},
    {"negative peaks too",
     std::vector<float>(8, -0.8f),
     1,
     48000,
     2,
     {-AudioMixer::kCeiling, -AudioMixer::kCeiling},
     1,
     1,
     2},
    {"a clip made past full scale keeps full scale, not a wrapped sample",
     {1.5f, -1.5f},
     2,
     48000,
     2,
     {0.5f, -0.5f},
     0.5f},
    {"stereo keeps its sides", {0.2f, -0.4f, 0.2f, -0.4f}, 2, 48000, 2, {0.2f, -0.4f}},
    {"mono output averages the sides", {0.2f, -0.4f, 0.2f, -0.4f}, 2, 48000, 1, {-0.1f}},
    {"channels past the second are silent", kHalf, 1, 48000, 4, {0.5f, 0.5f, 0, 0}},
    {"resampled by linear interpolation",
     {0, 0.8f, 0, -0.8f},
     1,
     24000,
     2,
     {0, 0, 0.4f, 0.4f, 0.8f, 0.8f, 0.4f, 0.4f, 0, 0, -0.4f, -0.4f, -0.8f, -0.8f}},
};

TEST(AudioMix, VolumesChannelsAndRates) {
  for (const MixCase& c : kMixCases) {
    SCOPED_TRACE(c.what);
    Engine e;
    auto* audio = e.AddModule<AudioSystem>(e, std::make_unique<PulledDevice>());
    audio->setListenerVolume(c.listenerVolume);
    const auto clip = AudioClip::Create("clip", c.clipChannels, c.clipRate, c.samples);
    for (int i = 0; i < c.sources; ++i) {
      auto* source = e.CreateObject("S")->AddComponent<AudioSource>();
      source->setClip(clip);
      source->setVolume(c.volume);
      source->setMute(c.mute);
      source->Play();
    }
    // No row expects 7, so a sample that Mix leaves unwritten fails the comparison. Silence has to
    // be written as zeros.
    std::vector<float> out(c.expected.size(), 7.0f);
    audio->Mix(out.data(), static_cast<int>(out.size()) / c.outChannels, c.outChannels, 48000);
    // Clips keep 16 bits: each sample is within half a step of what it was made from.
    for (size_t i = 0; i < out.size(); ++i) {
      // The small extra term leaves room for float rounding in the mix on top of the 16-bit step.
      EXPECT_NEAR(out[i], c.expected[i], 0.5 / AudioClip::kFullScale + 1e-6) << i;
    }
  }
}

// Where sounds pile up past full scale the limiter holds the whole mix just under it, and once
// the pile-up has passed the mix comes back to its own level within a second.
TEST(AudioMix, TheLimiterHoldsPeaksUnderFullScaleAndLetsGo) {
  Engine e;
  auto* audio = e.AddModule<AudioSystem>(e, std::make_unique<PulledDevice>());
  constexpr int kRate = 48000;
  // Two of these at 0.9 and the steady 0.4 add up to 2.2 for the first half second. After that the
  // steady clip plays alone, and its 3 s outlast the 2 s mixed below.
  const auto loud = AudioClip::Create("loud", 1, kRate, std::vector<float>(kRate / 2, 0.9f));
  const auto steady = AudioClip::Create("steady", 1, kRate, std::vector<float>(kRate * 3, 0.4f));
  for (const auto& clip : {loud, loud, steady}) {
    auto* source = e.CreateObject("S")->AddComponent<AudioSource>();
    source->setClip(clip);
    source->Play();
  }
  std::vector<float> out(2 * kRate * 2);
  audio->Mix(out.data(), kRate * 2, 2, kRate);
  float peak = 0;
  for (float x : out) peak = std::max(peak, std::fabs(x));
  EXPECT_LE(peak, AudioMixer::kCeiling);
  EXPECT_GE(peak, AudioMixer::kCeiling - 1e-4f) << "the pile-up is as loud as it may be";
  // This is the left sample of frame 72000, at 1.5 s, one second after the loud clips end.
  EXPECT_NEAR(out[2 * (kRate * 3 / 2)], 0.4f, 0.01f) << "a second after, the mix is itself again";
}

// A card's thread pulls output while the game plays and stops sounds on the main thread; the
// source's state follows what the card has pulled.
TEST(AudioMix, DeviceThreadDecidesWhenSoundsEnd) {
  Engine e;
  auto* audio = e.AddModule<AudioSystem>(e, std::make_unique<PulledDevice>());
  auto* whistle = e.CreateObject("Whistle")->AddComponent<AudioSource>();
  whistle->setClip(Tone(0.5));
  whistle->Play();
  auto* busy = e.CreateObject("Busy")->AddComponent<AudioSource>();
  busy->setClip(Tone(0.05));

  bool playingBeforeEnd = false;
  bool playingAfterEnd = true;
  // Each pull of 480 frames at 48000 Hz is 10 ms, so the two readings come at 0.45 s and 0.55 s,
  // either side of the whistle's end. Frame is never called in this test, so pulled output is what
  // moves the whistle along.
  std::thread card([&] {
    std::vector<float> buffer(2 * 480);
    for (int i = 0; i < 45; ++i) audio->Mix(buffer.data(), 480, 2, 48000);
    playingBeforeEnd = whistle->isPlaying();
    for (int i = 0; i < 10; ++i) audio->Mix(buffer.data(), 480, 2, 48000);
    playingAfterEnd = whistle->isPlaying();
  });
  // This loop starts, stops and changes one source while the other thread mixes. Nothing is
  // expected of that source; the whistle's timing has to come through unchanged.
  for (int i = 0; i < 2000; ++i) {
    busy->Play();
    busy->PlayOneShot(busy->clip(), 0.5f);
    busy->setVolume(static_cast<float>(i % 10) / 10);
    if (i % 3 == 0) busy->Stop();
  }
  // The two flags are plain bools written by the other thread, so they may be read only after the
  // join. The thread also uses the engine's audio module, which must outlive it.
  card.join();
  EXPECT_TRUE(playingBeforeEnd);
  EXPECT_FALSE(playingAfterEnd);
}

}  // namespace
}  // namespace sevens

namespace sevens {
namespace {

TEST(AudioClipTest, AClipMadeOfItsLengthMakesItsSamplesOnlyWhenTheyAreFirstHeard) {
  int made = 0;
  // Half a second at 22050 Hz, with a maker that gives a few samples too many.
  const auto clip = std::make_shared<const AudioClip>("later", 1, 22050, 11025, [&made] {
    ++made;
    return std::vector<float>(11030, 0.5f);
  });
  // The length comes from the declared 11025 frames at 22050 Hz, not from the maker's 11030; the
  // count checked further down shows that the maker has not run for it.
  EXPECT_DOUBLE_EQ(clip->length(), 0.5);
  {
    // Where nothing is heard the source plays and ends on time without the samples.
    Engine e;
    e.AddModule<AudioSystem>(e);
    auto* source = e.CreateObject("Quiet")->AddComponent<AudioSource>();
    source->setClip(clip);
    source->Play();
    RunFor(e, 0.45, 60);
    EXPECT_TRUE(source->isPlaying());
    RunFor(e, 0.1, 60);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(made, 0);
  }
  Engine e;
  auto* audio = e.AddModule<AudioSystem>(e, std::make_unique<PulledDevice>());
  auto* source = e.CreateObject("Heard")->AddComponent<AudioSource>();
  source->setClip(clip);
  source->Play();
  std::vector<float> out(2 * 64);
  audio->Mix(out.data(), 64, 2, 22050);
  // The second pull shows that the samples are kept: the maker must still have run just once.
  audio->Mix(out.data(), 64, 2, 22050);
  EXPECT_EQ(made, 1);
  EXPECT_NEAR(out[0], 0.5f, 1e-4);
  EXPECT_EQ(clip->samples().size(), 11025u) << "the surplus is cut";

  // A maker that falls short leaves silence at the end.
  const AudioClip shortMade("short", 2, 22050, 4, [] { return std::vector<float>{1, -1}; });
  const std::vector<int16_t> samples(shortMade.samples().begin(), shortMade.samples().end());
  // Four stereo frames make eight samples, of which the maker gave two; the rest are zeros. Full
  // scale is the same both ways, so -1 becomes -32767 and not -32768.
  EXPECT_EQ(samples, (std::vector<int16_t>{32767, -32767, 0, 0, 0, 0, 0, 0}));
}

TEST(AudioClipTest, SamplesAreRoundedAsLroundRoundsThem) {
  // Every half step of the 16-bit range and a little either side of it, and values past full
  // scale, which are held there.
  std::vector<float> values = {7, -7, 1, -1, 0};
  // Scaled up, each value is half / 2, so odd steps land on ties: 3 gives 1.5, which lround takes
  // away from zero to 2, and -3 gives -2.
  for (int half = -2 * 32767; half <= 2 * 32767; ++half) {
    const float v = static_cast<float>(half) / (2 * AudioClip::kFullScale);
    values.insert(values.end(), {v, std::nextafter(v, 2.0f), std::nextafter(v, -2.0f)});
  }
  const AudioClip clip("steps", 1, 8000, values);
  // A fatal check, since the loop below indexes the samples by the position of each value.
  ASSERT_EQ(clip.samples().size(), values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    const float scaled = std::clamp(values[i], -1.0f, 1.0f) * AudioClip::kFullScale;
    ASSERT_EQ(clip.samples()[i], std::lround(scaled)) << values[i];
  }
}

}  // namespace
}  // namespace sevens
