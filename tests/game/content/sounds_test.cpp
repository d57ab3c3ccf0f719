#include "game/content/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace sevens::content {
namespace {

double Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

double Dbfs(double amplitude) { return 20.0 * std::log10(amplitude); }

double Energy(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < std::min(to, samples.size()); ++i) sum += samples[i] * samples[i];
  return sum;
}

// Power per frequency bin of the whole sound, zero-padded to a power of two.
struct Spectrum {
  std::vector<double> power;
  double binHz;

  double Share(double lowHz, double highHz) const {
    double band = 0, total = 0;
    for (std::size_t k = 0; k < power.size(); ++k) {
      total += power[k];
      if (k * binHz >= lowHz && k * binHz <= highHz) band += power[k];
    }
    return band / total;
  }

  double StrongestHz(double lowHz, double highHz) const {
    std::size_t best = 0;
    for (std::size_t k = 0; k < power.size(); ++k) {
      if (k * binHz >= lowHz && k * binHz <= highHz && power[k] > power[best]) best = k;
    }
    return best * binHz;
  }
};

Spectrum SpectrumOf(const std::vector<double>& signal, double rate) {
  std::size_t n = 1;
  while (n < signal.size()) n *= 2;
  std::vector<std::complex<double>> x(n);
  std::copy(signal.begin(), signal.end(), x.begin());
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (std::size_t len = 2; len <= n; len *= 2) {
    const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / len);
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
        const std::complex<double> a = x[i + k], b = x[i + k + len / 2] * w;
        x[i + k] = a + b;
        x[i + k + len / 2] = a - b;
      }
    }
  }
  Spectrum spectrum{std::vector<double>(n / 2), rate / n};
  for (std::size_t k = 0; k < n / 2; ++k) spectrum.power[k] = std::norm(x[k]);
  return spectrum;
}

Spectrum SpectrumOf(const PcmSound& sound) {
  return SpectrumOf(std::vector<double>(sound.samples.begin(), sound.samples.end()),
                    sound.sampleRate);
}

// Short-time loudness: the RMS of each `frameSeconds` frame.
std::vector<double> Loudness(const PcmSound& sound, double frameSeconds) {
  const std::size_t frame = static_cast<std::size_t>(frameSeconds * sound.sampleRate);
  std::vector<double> rms;
  for (std::size_t at = 0; at + frame <= sound.samples.size(); at += frame) {
    rms.push_back(std::sqrt(Energy(sound.samples, at, at + frame) / frame));
  }
  return rms;
}

struct Blast {
  double start;
  double length;
};

// The blasts of a whistle as a listener would count them: stretches louder than a quarter of
// its peak loudness.
std::vector<Blast> BlastsOf(const PcmSound& sound) {
  constexpr double kFrame = 0.005;
  const std::vector<double> loudness = Loudness(sound, kFrame);
  const double threshold = 0.25 * *std::max_element(loudness.begin(), loudness.end());
  std::vector<Blast> blasts;
  bool on = false;
  for (std::size_t i = 0; i < loudness.size(); ++i) {
    if (loudness[i] > threshold && !on) blasts.push_back({i * kFrame, 0});
    if (loudness[i] > threshold) blasts.back().length = (i + 1) * kFrame - blasts.back().start;
    on = loudness[i] > threshold;
  }
  return blasts;
}

// How rough the sound is around sample `at`, reading it as a loop: the energy of its second
// difference in a short window. A step or a kink in the waveform shows up here as a spike.
double RoughnessAt(const std::vector<float>& samples, std::size_t at) {
  const std::size_t n = samples.size();
  const auto sample = [&](std::size_t i) { return static_cast<double>(samples[i % n]); };
  double sum = 0;
  for (std::size_t i = at + n - 32; i < at + n + 32; ++i) {
    const double d = sample(i) - 2 * sample(i - 1) + sample(i - 2);
    sum += d * d;
  }
  return sum;
}

PcmSound Find(const std::vector<PcmSound>& sounds, const std::string& name) {
  for (const PcmSound& sound : sounds) {
    if (sound.name == name) return sound;
  }
  ADD_FAILURE() << "no sound named " << name;
  return {};
}

struct Expected {
  double minSeconds;
  double maxSeconds;
  bool loops;
  double maxPeakDbfs;
  double minPeakDbfs;
};

TEST(Sounds, EverySoundIsCleanMonoAudioOfTheRightLength) {
  const std::map<std::string, Expected> expected = {
      {"kick", {0.2, 0.3, false, -1, -3}},
      {"pause_whistle", {1.4, 1.8, false, -1, -3}},
      {"resume_whistle", {0.35, 0.55, false, -1, -3}},
      {"restart_whistle", {0.7, 0.9, false, -1, -3}},
      {"goal_roar", {3.2, 3.8, false, -1, -3}},
      {"miss_reaction", {1.3, 1.7, false, -1, -3}},
      // Long and uneven enough that its repeat goes unheard.
      {"crowd_loop", {20, 30, true, -10, -14}},
      // Exactly eight bars at 120 bpm, so the repeat stays on the beat.
      {"menu_music", {16.0, 16.0, true, -1, -3}},
  };
  const std::vector<PcmSound> sounds = AllSounds();
  ASSERT_EQ(sounds.size(), expected.size());
  for (const PcmSound& sound : sounds) {
    SCOPED_TRACE(sound.name);
    ASSERT_TRUE(expected.contains(sound.name));
    const Expected& want = expected.at(sound.name);
    EXPECT_EQ(sound.sampleRate, 44100);
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.loops, want.loops);
    EXPECT_GE(sound.Seconds(), want.minSeconds);
    EXPECT_LE(sound.Seconds(), want.maxSeconds);
    ASSERT_TRUE(std::all_of(sound.samples.begin(), sound.samples.end(),
                            [](float s) { return std::isfinite(s); }));
    EXPECT_LE(Dbfs(Peak(sound.samples)), want.maxPeakDbfs + 1e-4);
    EXPECT_GE(Dbfs(Peak(sound.samples)), want.minPeakDbfs);
    if (!sound.loops) {
      // A one-shot must not click as it starts or stops.
      EXPECT_LT(std::abs(sound.samples.front()), 1e-3);
      EXPECT_LT(std::abs(sound.samples.back()), 1e-3);
    }
  }
}

// The clips of a run are made of the list's lengths before any sound is made.
TEST(Sounds, TheListTellsEachSoundAsItIsMade) {
  const std::vector<SoundInfo> list = SoundList();
  const std::vector<PcmSound> sounds = AllSounds();
  ASSERT_EQ(list.size(), sounds.size());
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(sounds[i].name);
    EXPECT_EQ(list[i].name, sounds[i].name);
    EXPECT_EQ(static_cast<size_t>(list[i].samples), sounds[i].samples.size());
    EXPECT_EQ(list[i].loops, sounds[i].loops);
    const std::optional<PcmSound> made = MakeSound(list[i].name);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->samples, sounds[i].samples);
  }
  EXPECT_FALSE(MakeSound("vuvuzela"));
}

TEST(Sounds, AreTheSameSamplesWhateverWasBuiltBefore) {
  const PcmSound roarFirst = GoalRoar();
  const PcmSound musicFirst = MenuMusic();
  const std::vector<PcmSound> all = AllSounds();
  EXPECT_EQ(Find(all, "goal_roar").samples, roarFirst.samples);
  EXPECT_EQ(Find(all, "menu_music").samples, musicFirst.samples);
  EXPECT_EQ(AllSounds()[0].samples, all[0].samples);
}

TEST(Sounds, LoopsRunOnFromTheirLastSampleIntoTheirFirst) {
  // The join is held up against the loop's own eighths, which for the music are bar lines
  // where the drums hit just as they do at the top: it must be no quieter on either side (a
  // fade would dip) and no rougher (a cut would click). The music's join is allowed a little
  // more roughness, as the snare roll of its last bar rings on across it.
  for (const PcmSound& sound : {CrowdLoop(), MenuMusic()}) {
    SCOPED_TRACE(sound.name);
    const std::vector<float>& samples = sound.samples;
    const std::size_t n = samples.size();
    const std::size_t side = static_cast<std::size_t>(0.005 * sound.sampleRate);
    const auto level = [&](std::size_t from) {
      return std::sqrt(Energy(samples, from, from + side) / side);
    };
    double roughest = 0;
    double quietestBefore = 1;
    double quietestAfter = 1;
    for (std::size_t k = 1; k < 8; ++k) {
      const std::size_t at = k * n / 8;
      roughest = std::max(roughest, RoughnessAt(samples, at));
      quietestBefore = std::min(quietestBefore, level(at - side));
      quietestAfter = std::min(quietestAfter, level(at));
    }
    EXPECT_LE(RoughnessAt(samples, 0), 1.25 * roughest);
    EXPECT_GE(level(n - side), 0.5 * quietestBefore);
    EXPECT_GE(level(0), 0.5 * quietestAfter);
  }
}

// The crowd as a match plays it, loop after loop: its loudness, sampled every 50 ms, does not
// line up with itself at any shift from one to fifteen seconds, so a listener hears no stretch
// come round again.
TEST(Sounds, TheCrowdHasNoRepeatAListenerCouldHear) {
  const PcmSound crowd = CrowdLoop();
  const std::size_t block = static_cast<std::size_t>(0.05 * crowd.sampleRate);
  std::vector<double> loop;
  for (std::size_t at = 0; at + block <= crowd.samples.size(); at += block) {
    loop.push_back(std::sqrt(Energy(crowd.samples, at, at + block) / block));
  }
  std::vector<double> heard;
  while (heard.size() < 1200) heard.insert(heard.end(), loop.begin(), loop.end());
  const std::size_t n = 600;
  for (std::size_t lag = 20; lag <= 300; ++lag) {
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < n; ++i) {
      ma += heard[i] / n;
      mb += heard[i + lag] / n;
    }
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
      ab += (heard[i] - ma) * (heard[i + lag] - mb);
      aa += (heard[i] - ma) * (heard[i] - ma);
      bb += (heard[i + lag] - mb) * (heard[i + lag] - mb);
    }
    ASSERT_LT(ab / std::sqrt(aa * bb), 0.6) << "it repeats after " << lag * 0.05 << " s";
  }
}

TEST(Sounds, WhistlesAreWarblingPeaWhistlesBlownInTheRightPattern) {
  struct Case {
    PcmSound sound;
    std::size_t blasts;
  };
  for (const auto& [sound, count] :
       {Case{PauseWhistle(), 3}, Case{ResumeWhistle(), 1}, Case{RestartWhistle(), 2}}) {
    SCOPED_TRACE(sound.name);
    const Spectrum spectrum = SpectrumOf(sound);
    EXPECT_GT(spectrum.Share(2600, 3400), 0.8);
    const double pitch = spectrum.StrongestHz(1000, 10000);
    EXPECT_GT(pitch, 2800);
    EXPECT_LT(pitch, 3200);

    const std::vector<Blast> blasts = BlastsOf(sound);
    ASSERT_EQ(blasts.size(), count);
    for (const Blast& blast : blasts) EXPECT_GT(blast.length, 0.15);

    // The pea flutters the level of the held blast twenty-five to thirty-five times a second.
    const Blast& longest = *std::max_element(blasts.begin(), blasts.end(),
                                             [](Blast a, Blast b) { return a.length < b.length; });
    const std::vector<double> loudness = Loudness(sound, 0.001);
    const std::size_t from = static_cast<std::size_t>((longest.start + 0.05) * 1000);
    const std::size_t to = static_cast<std::size_t>((longest.start + longest.length - 0.05) * 1000);
    std::vector<double> flutter(loudness.begin() + from, loudness.begin() + to);
    double mean = 0;
    for (double v : flutter) mean += v / flutter.size();
    for (double& v : flutter) v -= mean;
    const double rate = SpectrumOf(flutter, 1000).StrongestHz(5, 100);
    EXPECT_GE(rate, 25);
    EXPECT_LE(rate, 35);
  }
  // The end of a half: short, short, long.
  const std::vector<Blast> pause = BlastsOf(PauseWhistle());
  ASSERT_EQ(pause.size(), 3u);
  EXPECT_GT(pause[2].length, 2 * pause[0].length);
  EXPECT_GT(pause[2].length, 2 * pause[1].length);
}

TEST(Sounds, KickIsAShortLowThumpWithALeatherySlap) {
  const PcmSound kick = KickSound();
  const Spectrum spectrum = SpectrumOf(kick);
  EXPECT_GT(spectrum.Share(30, 200), 0.4);
  EXPECT_GT(spectrum.Share(1000, 5000), 0.05);
  const double total = Energy(kick.samples, 0, kick.samples.size());
  EXPECT_GT(Energy(kick.samples, 0, kick.samples.size() * 6 / 10), 0.95 * total);
}

TEST(Sounds, GoalRoarSwellsFastHoldsAndDiesAway) {
  const std::vector<double> loudness = Loudness(GoalRoar(), 0.1);
  const double loudest = *std::max_element(loudness.begin(), loudness.end());
  const auto at = [&](double seconds) { return loudness[static_cast<std::size_t>(seconds * 10)]; };
  EXPECT_GT(at(0.6), 0.7 * loudest);
  EXPECT_GT(at(1.5), 0.7 * loudest);
  EXPECT_LT(loudness.back(), 0.15 * loudest);
}

}  // namespace
}  // namespace sevens::content
