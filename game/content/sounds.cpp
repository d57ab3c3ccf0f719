// Every sound here is built from a few classic synthesis pieces: seeded noise, phase
// oscillators, biquad resonators and simple envelopes. Notes and voices are rendered one at a
// time into a shared buffer, which is what lets a loop be closed exactly: whatever rings past
// the end of the loop is what would ring into its start on the repeat.
#include "game/content/sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <future>
#include <initializer_list>
#include <map>
#include <numbers>
#include <thread>
#include <utility>

namespace sevens::content {
namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

double TimeOf(int sample) { return static_cast<double>(sample) / kRate; }

double MidiHz(int note) { return 440.0 * std::exp2((note - 69) / 12.0); }

// The per-sample factor that makes a level fall to 1/e in `seconds`; multiplying is far
// cheaper than calling exp for every sample of every voice.
float DecayFactor(double seconds) { return static_cast<float>(std::exp(-1.0 / (seconds * kRate))); }

float Smoothstep(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return static_cast<float>(x * x * (3.0 - 2.0 * x));
}

// A sine by table lookup: the music and the crowd need millions of oscillator samples and
// std::sin would eat most of the start-up budget. Takes any phase in cycles.
float Sine(double cycles) {
  constexpr int kSize = 4096;
  static const std::array<float, kSize + 1> table = [] {
    std::array<float, kSize + 1> t{};
    for (int i = 0; i <= kSize; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / kSize));
    return t;
  }();
  // Floor by hand: without SSE4.1, std::floor is a library call that costs more than the rest.
  const double position = cycles * kSize;
  int64_t whole = static_cast<int64_t>(position);
  if (position < static_cast<double>(whole)) --whole;
  const int i = static_cast<int>(whole & (kSize - 1));
  const float frac = static_cast<float>(position - static_cast<double>(whole));
  return table[i] + frac * (table[i + 1] - table[i]);
}

// A sawtooth with its jump smoothed over one sample (polyBLEP), so voices high in the crowd
// do not alias into a metallic fizz.
float Saw(double& phase, double increment) {
  float value = static_cast<float>(2.0 * phase - 1.0);
  if (phase < increment) {
    const double t = phase / increment;
    value -= static_cast<float>(t + t - t * t - 1.0);
  } else if (phase > 1.0 - increment) {
    const double t = (phase - 1.0) / increment;
    value -= static_cast<float>(t * t + t + t + 1.0);
  }
  phase += increment;
  if (phase >= 1.0) phase -= 1.0;
  return value;
}

// splitmix64: small and fast, and good enough for audio. Every sound seeds its own streams
// so the game hears exactly the same samples on every start.
class Noise {
 public:
  explicit Noise(uint64_t seed) : state_(seed) {}

  uint64_t Bits() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniform() { return static_cast<double>(Bits() >> 11) * 0x1.0p-53; }
  double Range(double low, double high) { return low + (high - low) * Uniform(); }
  float White() { return static_cast<float>(static_cast<int32_t>(Bits() >> 32)) * 0x1.0p-31f; }
  template <typename T, std::size_t N>
  const T& Pick(const std::array<T, N>& items) {
    return items[static_cast<std::size_t>(Uniform() * N)];
  }

 private:
  uint64_t state_;
};

// A smooth random wander in [-1, 1] through a fresh random point `hz` times a second, read
// `rate` times a second: the slow swells of a stand, the unsteady pitch of a shout, the
// irregular spin of a whistle's pea.
class Drift {
 public:
  Drift(uint64_t seed, double hz, double rate = kRate)
      : rng_(seed), step_(hz / rate), from_(rng_.White()), to_(rng_.White()) {}

  float Next() {
    const float value = from_ + (to_ - from_) * Smoothstep(t_);
    t_ += step_;
    if (t_ >= 1.0) {
      t_ -= 1.0;
      from_ = to_;
      to_ = rng_.White();
    }
    return value;
  }

 private:
  Noise rng_;
  double step_;
  float from_;
  float to_;
  double t_ = 0.0;
};

// Robert Bristow-Johnson's cookbook biquads, run in transposed direct form II.
class Biquad {
 public:
  static Biquad LowPass(double hz, double q) {
    const Shape s(hz, q);
    return Biquad((1 - s.cos) / 2, 1 - s.cos, (1 - s.cos) / 2, s);
  }
  static Biquad HighPass(double hz, double q) {
    const Shape s(hz, q);
    return Biquad((1 + s.cos) / 2, -(1 + s.cos), (1 + s.cos) / 2, s);
  }
  // Unity gain at the centre, so a formant's level does not depend on its width.
  static Biquad BandPass(double hz, double q) {
    const Shape s(hz, q);
    return Biquad(s.alpha, 0, -s.alpha, s);
  }

  float Process(float x) {
    const float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  struct Shape {
    Shape(double hz, double q) {
      const double w = kTwoPi * hz / kRate;
      cos = std::cos(w);
      alpha = std::sin(w) / (2 * q);
    }
    double cos;
    double alpha;
  };

  Biquad(double b0, double b1, double b2, const Shape& s) {
    const double a0 = 1 + s.alpha;
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(-2 * s.cos / a0);
    a2_ = static_cast<float>((1 - s.alpha) / a0);
  }

  float b0_, b1_, b2_, a1_, a2_;
  float z1_ = 0;
  float z2_ = 0;
};

// Attack, decay, sustain level and release, in seconds.
struct Adsr {
  double attack;
  double decay;
  double sustain;
  double release;

  double Length(double held) const { return held + release; }

  // The level `t` seconds into a note whose key is held for `held` seconds.
  float At(double t, double held) const {
    if (t < held) return Holding(t);
    return static_cast<float>(Holding(held) * std::max(0.0, 1.0 - (t - held) / release));
  }

 private:
  float Holding(double t) const {
    if (t < attack) return static_cast<float>(t / attack);
    if (t < attack + decay) return static_cast<float>(1.0 - (1.0 - sustain) * (t - attack) / decay);
    return static_cast<float>(sustain);
  }
};

void Normalise(std::vector<float>& samples, double peakDbfs) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  if (peak == 0) return;
  const float gain = static_cast<float>(std::pow(10.0, peakDbfs / 20.0) / peak);
  for (float& s : samples) s *= gain;
}

// Closes a noise bed rendered past its loop length: the extra tail fades out over the start
// while the start fades in, so the last sample leads straight into the first. Equal power,
// because the two are unrelated noise and their levels add as powers.
void CrossfadeTailIntoStart(std::vector<float>& samples, int length) {
  const int overlap = static_cast<int>(samples.size()) - length;
  for (int i = 0; i < overlap; ++i) {
    const double x = 0.25 * i / overlap;
    samples[i] = samples[i] * Sine(x) + samples[length + i] * Sine(x + 0.25);
  }
  samples.resize(length);
}

// Closes music rendered past its loop length: what rings on after the last bar is exactly
// what rings into the first bar when the loop repeats.
void FoldTailOntoStart(std::vector<float>& samples, int length) {
  const int tail = static_cast<int>(samples.size()) - length;
  for (int i = 0; i < tail; ++i) samples[i] += samples[length + i];
  samples.resize(length);
}

void MixIn(std::vector<float>& out, double at, const std::vector<float>& sound, float gain) {
  const int first = Samples(at);
  const int count = std::min(static_cast<int>(sound.size()), static_cast<int>(out.size()) - first);
  for (int i = 0; i < count; ++i) out[first + i] += gain * sound[i];
}

// Every one-shot shapes its own start and end (attack ramps, tapers, releases), so none of
// them needs an edge fade on top.
PcmSound OneShot(std::string name, std::vector<float> samples) {
  Normalise(samples, -1.0);
  return PcmSound{.name = std::move(name), .samples = std::move(samples), .loops = false};
}

PcmSound Loop(std::string name, std::vector<float> samples, double peakDbfs) {
  Normalise(samples, peakDbfs);
  return PcmSound{.name = std::move(name), .samples = std::move(samples), .loops = true};
}

// A sine whose pitch drops from `fromHz` towards `toHz`: a boot, or a beater, sinking into a
// taut skin. It tapers to nothing at `length` instead of being cut off.
std::vector<float> Thump(double length, double fromHz, double toHz, double drop, double decay) {
  std::vector<float> out(Samples(length));
  const float dropFactor = DecayFactor(drop);
  const float decayFactor = DecayFactor(decay);
  double phase = 0;
  float sweep = 1;
  float level = 1;
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    const double t = TimeOf(i);
    const float attack = static_cast<float>(std::min(1.0, t / 0.002));
    const float taper = static_cast<float>(1.0 - t / length);
    out[i] = attack * level * taper * Sine(phase);
    phase += (toHz + (fromHz - toHz) * sweep) / kRate;
    sweep *= dropFactor;
    level *= decayFactor;
  }
  return out;
}

// A burst of filtered noise that starts at once and dies away exponentially: the slap of
// leather, a handclap, a snare, a hi-hat.
std::vector<float> NoiseHit(double length, double decay, Biquad filter, uint64_t seed) {
  std::vector<float> out(Samples(length));
  Noise rng(seed);
  const float decayFactor = DecayFactor(decay);
  float level = 1;
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    const double t = TimeOf(i);
    const float attack = static_cast<float>(std::min(1.0, t / 0.0005));
    const float taper = static_cast<float>(1.0 - t / length);
    out[i] = filter.Process(attack * level * taper * rng.White());
    level *= decayFactor;
  }
  return out;
}

// Filtered noise shaped by `level(t)`, which is called once per sample in order: the rumble
// under a roar, the murmur of a stand.
template <typename Level>
void AddFilteredNoise(std::vector<float>& out, Biquad filter, uint64_t seed, Level level) {
  Noise rng(seed);
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    out[i] += level(TimeOf(i)) * filter.Process(rng.White());
  }
}

// --- Whistles ---------------------------------------------------------------------------------

struct Blast {
  double start;
  double length;
};

// One blast of a pea whistle. The pea whirling round the chamber about thirty times a second
// chops the air column, so the pitch swings a few percent and the level flutters with it, not
// quite regularly. A little breath hisses through at the whistle's own pitch.
void AddBlast(std::vector<float>& out, Blast blast, uint64_t seed) {
  Noise rng(seed);
  const double pitch = rng.Range(2950, 3050);
  const double warbleHz = rng.Range(28, 32);
  Drift spin(seed + 1, 40);
  Biquad breath = Biquad::BandPass(pitch, 3);
  const int first = Samples(blast.start);
  const int count = std::min(Samples(blast.length), static_cast<int>(out.size()) - first);
  double phase = 0;
  double warble = 0;
  for (int i = 0; i < count; ++i) {
    const double t = TimeOf(i);
    // The breath builds in 20 ms with a push at the front, and stops a little more slowly.
    const float envelope = Smoothstep(t / 0.02) * Smoothstep((blast.length - t) / 0.04) *
                           static_cast<float>(1.0 + 0.25 * std::exp(-t / 0.06));
    const float swing = Sine(warble) + 0.25f * spin.Next();
    const float flutter = 1.0f - 0.3f * (0.5f + 0.5f * swing);
    const float tone = Sine(phase) + 0.1f * Sine(2 * phase);
    out[first + i] += envelope * (flutter * tone + 0.35f * breath.Process(rng.White()));
    // The note starts a touch flat until the air column settles.
    phase += pitch * (1.0 + 0.045 * swing) * (1.0 - 0.04 * std::exp(-t / 0.015)) / kRate;
    warble += warbleHz / kRate;
  }
}

PcmSound Whistle(std::string name, double seconds, std::initializer_list<Blast> blasts,
                 uint64_t seed) {
  std::vector<float> samples(Samples(seconds));
  Noise seeds(seed);
  for (const Blast& blast : blasts) AddBlast(samples, blast, seeds.Bits());
  return OneShot(std::move(name), std::move(samples));
}

// --- Crowd ------------------------------------------------------------------------------------

struct Vowel {
  double f1;
  double f2;
};

// Open vowels, as people shout them: "ah", "aw", "eh", "ay".
constexpr std::array<Vowel, 4> kShoutVowels = {
    {{800, 1250}, {650, 1050}, {600, 1750}, {700, 1550}}};
// Rounded vowels for a groan: "ooh", "oh".
constexpr std::array<Vowel, 3> kGroanVowels = {{{380, 820}, {450, 880}, {340, 760}}};
// Everything a murmuring stand says.
constexpr std::array<Vowel, 6> kChatVowels = {
    {{800, 1250}, {600, 1750}, {400, 2100}, {450, 880}, {350, 2300}, {650, 1050}}};

// One person in the crowd.
struct Voice {
  double start;     // seconds into the sound
  double length;    // seconds, including the attack and the release
  double attack;    // swell in
  double release;   // die away
  double pitchHz;   // at the start
  double pitchEnd;  // how far the pitch has glided by the end, as a factor
  Vowel vowel;
  float breath;  // share of noise in the source: 1 is a hoarse, unvoiced roar
  float gain;
};

// A buzzing vocal source (a sawtooth at the voice's pitch mixed with breath) through two
// formant resonances that make the vowel. The pitch wanders a little, as nobody holds a note
// steady in a stadium.
//
// The crowd sounds stack hundreds of these, so the envelope and the pitch move at a control
// rate of one step per block of samples, the level ramping linearly across each block.
void AddVoice(std::vector<float>& out, const Voice& v, uint64_t seed) {
  constexpr int kBlock = 32;
  Noise rng(seed);
  Drift wobble(seed + 1, 5, static_cast<double>(kRate) / kBlock);
  Biquad first = Biquad::BandPass(v.vowel.f1, 2.5);
  Biquad second = Biquad::BandPass(v.vowel.f2, 4);
  const int begin = Samples(v.start);
  const int count = std::min(Samples(v.length), static_cast<int>(out.size()) - begin);
  const auto envelope = [&v](int i) {
    const double t = TimeOf(i);
    return v.gain * Smoothstep(t / v.attack) * Smoothstep((v.length - t) / v.release);
  };
  const double glide = std::exp(std::log(v.pitchEnd) * kBlock / (v.length * kRate));
  const float voiced = 1.0f - v.breath;
  const float noise = 1.7f * v.breath;
  double phase = rng.Uniform();
  double hz = v.pitchHz;
  float level = envelope(0);
  for (int block = 0; block < count; block += kBlock) {
    const int end = std::min(count, block + kBlock);
    const float ramp = (envelope(end) - level) / static_cast<float>(end - block);
    const double increment = hz * (1.0 + 0.03 * wobble.Next()) / kRate;
    for (int i = block; i < end; ++i) {
      const float source = voiced * Saw(phase, increment) + noise * rng.White();
      out[begin + i] += level * (first.Process(source) + 0.5f * second.Process(source));
      level += ramp;
    }
    hz *= glide;
  }
}

Vowel Varied(Noise& rng, Vowel vowel) {
  return {vowel.f1 * rng.Range(0.9, 1.1), vowel.f2 * rng.Range(0.9, 1.1)};
}

// Roughly a third of any crowd has the higher voice.
double CrowdPitch(Noise& rng, double low, double high) {
  return rng.Uniform() < 0.3 ? rng.Range(1.7 * low, 1.6 * high) : rng.Range(low, high);
}

// Distant hands: a ragged burst of claps at four or five a second.
void AddClapping(std::vector<float>& out, double start, int claps, float gain, Noise& rng) {
  double at = start;
  for (int i = 0; i < claps; ++i) {
    const Biquad body = Biquad::BandPass(rng.Range(1000, 1900), 1.2);
    MixIn(out, at, NoiseHit(0.03, 0.006, body, rng.Bits()),
          gain * static_cast<float>(rng.Range(0.6, 1.0)));
    at += rng.Range(0.18, 0.26);
  }
}

// --- Music ------------------------------------------------------------------------------------

constexpr double kBeat = 0.5;  // 120 bpm
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 8;

double BeatTime(double beat) { return beat * kBeat; }

// How long each sound runs, known before it is made.
constexpr double kKickSeconds = 0.25;
constexpr double kPauseWhistleSeconds = 1.6;
constexpr double kResumeWhistleSeconds = 0.45;
constexpr double kRestartWhistleSeconds = 0.8;
constexpr double kGoalRoarSeconds = 3.5;
constexpr double kMissReactionSeconds = 1.5;
// Long enough, and uneven enough inside, that a listener never hears where it starts again.
constexpr double kCrowdLoopSeconds = 23.0;
// Eight bars, so the repeat stays on the beat.
constexpr double kMenuMusicSeconds = kBars * kBeatsPerBar * kBeat;

// One note: `tone(t)` is called once per sample in order and shaped by `envelope`.
template <typename Tone>
std::vector<float> RenderNote(double held, const Adsr& envelope, Tone tone) {
  std::vector<float> out(Samples(envelope.Length(held)));
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    const double t = TimeOf(i);
    out[i] = envelope.At(t, held) * tone(t);
  }
  return out;
}

// Two-operator FM with the modulator at the note's pitch: a bright pluck that settles into a
// round tone, with a plain sine underneath for weight on small speakers.
std::vector<float> BassNote(double held, double hz) {
  double phase = 0;
  float index = 2.5f;
  const float settle = DecayFactor(0.06);
  return RenderNote(held, {0.003, 0.12, 0.7, 0.05}, [&](double) {
    const float sine = Sine(phase);
    const float value = Sine(phase + (0.6f + index) * sine / kTwoPi) + 0.5f * sine;
    phase += hz / kRate;
    index *= settle;
    return value;
  });
}

// Chord keys: four harmonics, the upper ones dying away first, like a struck electric piano.
// The harmonics come from the fundamental's sine and cosine by the angle-sum identities.
std::vector<float> KeysNote(double held, double hz) {
  double phase = 0;
  std::array<float, 4> partials = {1.0f, 0.45f, 0.25f, 0.12f};
  std::array<float, 4> fades{};
  for (int n = 0; n < 4; ++n) fades[n] = DecayFactor(1.2 / (n + 1));
  return RenderNote(held, {0.004, 0.4, 0.6, 0.2}, [&](double) {
    const float s1 = Sine(phase);
    const float c1 = Sine(phase + 0.25);
    const float s2 = 2 * s1 * c1;
    const float c2 = 1 - 2 * s1 * s1;
    const float s3 = s2 * c1 + c2 * s1;
    const float s4 = 2 * s2 * c2;
    const float value = partials[0] * s1 + partials[1] * s2 + partials[2] * s3 + partials[3] * s4;
    for (int n = 0; n < 4; ++n) partials[n] *= fades[n];
    phase += hz / kRate;
    return value;
  });
}

// The lead: FM with the modulator an octave up, which gives a hollow, reedy tone whose
// brightness settles after the attack; longer notes grow a gentle vibrato.
std::vector<float> LeadNote(double held, double hz) {
  double phase = 0;
  float brightness = 1.8f;
  const float settle = DecayFactor(0.1);
  return RenderNote(held, {0.01, 0.15, 0.65, 0.12}, [&](double t) {
    const float value = Sine(phase + (0.9f + brightness) * Sine(2 * phase) / kTwoPi);
    const double vibrato = 1.0 + 0.004 * Smoothstep((t - 0.25) / 0.2) * Sine(5.5 * t);
    phase += hz * vibrato / kRate;
    brightness *= settle;
    return value;
  });
}

// An instrument played the way a sampler plays: each pitch and length is rendered once and
// mixed in wherever it recurs. The tune repeats its notes a lot, so this saves most of the work.
class Instrument {
 public:
  using Render = std::vector<float> (*)(double held, double hz);
  explicit Instrument(Render render) : render_(render) {}

  void Play(std::vector<float>& out, double at, double held, int midi, float gain) {
    auto [note, fresh] = notes_.try_emplace({midi, Samples(held)});
    if (fresh) note->second = render_(held, MidiHz(midi));
    MixIn(out, at, note->second, gain);
  }

 private:
  Render render_;
  std::map<std::pair<int, int>, std::vector<float>> notes_;
};

std::vector<float> DrumKick() {
  std::vector<float> kick = Thump(0.35, 160, 48, 0.025, 0.12);
  MixIn(kick, 0, NoiseHit(0.01, 0.002, Biquad::HighPass(3000, 0.7), 0xD0C1), 0.3f);
  return kick;
}

std::vector<float> Snare() {
  std::vector<float> snare = NoiseHit(0.22, 0.06, Biquad::HighPass(1500, 0.7), 0x5A4E);
  MixIn(snare, 0, Thump(0.12, 240, 185, 0.01, 0.04), 0.5f);
  return snare;
}

std::vector<float> HiHat() { return NoiseHit(0.06, 0.015, Biquad::HighPass(7000, 0.7), 0x4A7); }

struct Span {
  double beat;   // from the top of the bar
  double beats;  // how long it is written
};

struct Note {
  double beat;   // from the top of the loop
  double beats;  // how long it is written
  int midi;
};

// C G Am F, C G F G. The closing G is the dominant that pulls the loop back to its first C.
constexpr std::array<int, kBars> kBassRoots = {36, 43, 45, 41, 36, 43, 41, 43};
constexpr std::array<std::array<int, 3>, kBars> kChords = {{{60, 64, 67},
                                                            {59, 62, 67},
                                                            {60, 64, 69},
                                                            {60, 65, 69},
                                                            {60, 64, 67},
                                                            {59, 62, 67},
                                                            {60, 65, 69},
                                                            {59, 62, 67}}};
// Octave-bouncing eighths; the last bar walks down G F E D onto the C at the top.
constexpr std::array<int, 8> kBassBounce = {0, 12, 0, 12, 0, 12, 7, 12};
constexpr std::array<int, 8> kBassWalk = {0, 12, 0, 12, 0, -2, -3, -5};
// Chords hit on the one, the "and" of two and on four: a push that keeps it bouncing.
constexpr std::array<Span, 3> kChordRhythm = {{{0, 1.3}, {1.5, 1.3}, {3, 0.8}}};

// A four-bar phrase answered by a second one that ends on D, a step below the E that starts it.
constexpr Note kMelody[] = {
    {0, 1, 76},   {1, 0.5, 79},   {1.5, 0.5, 76},  {2, 1, 72},    {3, 0.5, 74},    {3.5, 0.5, 76},
    {4, 1.5, 74}, {5.5, 0.5, 71}, {6, 1.5, 67},    {8, 1, 72},    {9, 0.5, 76},    {9.5, 0.5, 72},
    {10, 1, 69},  {11, 0.5, 71},  {11.5, 0.5, 72}, {12, 1.5, 69}, {13.5, 0.5, 72}, {14, 1.5, 77},
    {16, 1, 76},  {17, 0.5, 79},  {17.5, 0.5, 76}, {18, 1, 72},   {19, 0.5, 74},   {19.5, 0.5, 76},
    {20, 1, 74},  {21, 0.5, 79},  {21.5, 0.5, 77}, {22, 1, 74},   {23, 0.5, 71},   {23.5, 0.5, 74},
    {24, 1, 72},  {25, 0.5, 69},  {25.5, 0.5, 72}, {26, 1, 77},   {27, 0.5, 76},   {27.5, 0.5, 74},
    {28, 1, 74},  {29, 0.5, 71},  {29.5, 0.5, 67}, {30, 1, 71},   {31, 1, 74},
};

}  // namespace

double PcmSound::Seconds() const {
  return static_cast<double>(samples.size()) / (static_cast<double>(channels) * sampleRate);
}

PcmSound KickSound() {
  std::vector<float> samples(Samples(kKickSeconds));
  MixIn(samples, 0, Thump(0.15, 120, 50, 0.03, 0.05), 1.0f);
  MixIn(samples, 0, NoiseHit(0.05, 0.008, Biquad::BandPass(1800, 0.9), 0x6B1C), 2.5f);
  return OneShot("kick", std::move(samples));
}

PcmSound PauseWhistle() {
  return Whistle("pause_whistle", kPauseWhistleSeconds, {{0.02, 0.22}, {0.36, 0.22}, {0.70, 0.84}},
                 0x9A05);
}

PcmSound ResumeWhistle() {
  return Whistle("resume_whistle", kResumeWhistleSeconds, {{0.02, 0.38}}, 0x9E50);
}

PcmSound RestartWhistle() {
  return Whistle("restart_whistle", kRestartWhistleSeconds, {{0.02, 0.28}, {0.42, 0.32}}, 0x9E57);
}

PcmSound GoalRoar() {
  constexpr double kLength = kGoalRoarSeconds;
  std::vector<float> samples(Samples(kLength));
  Noise rng(0x60A1);
  for (int i = 0; i < 44; ++i) {
    // Most of the stand is on its feet at once, a few catch on late; one in four just
    // roars air.
    const double start = 0.35 * std::pow(rng.Uniform(), 2.0);
    const Voice voice{.start = start,
                      .length = std::min(kLength - start, rng.Range(2.3, 3.4)),
                      .attack = rng.Range(0.12, 0.45),
                      .release = rng.Range(0.9, 1.6),
                      .pitchHz = CrowdPitch(rng, 120, 220),
                      .pitchEnd = rng.Range(0.8, 0.97),
                      .vowel = Varied(rng, rng.Pick(kShoutVowels)),
                      .breath = i % 4 == 3 ? 1.0f : static_cast<float>(rng.Range(0.3, 0.55)),
                      .gain = static_cast<float>(rng.Range(0.6, 1.0))};
    AddVoice(samples, voice, rng.Bits());
  }
  // The stand itself shaking under the noise.
  AddFilteredNoise(samples, Biquad::LowPass(110, 0.8), 0x60A0, [](double t) {
    return 1.2f * Smoothstep(t / 0.4) * Smoothstep((kLength - t) / 1.8);
  });
  return OneShot("goal_roar", std::move(samples));
}

PcmSound MissReaction() {
  constexpr double kLength = kMissReactionSeconds;
  std::vector<float> samples(Samples(kLength));
  Noise rng(0x0011);
  for (int i = 0; i < 28; ++i) {
    // Everyone starts high on the "oo" and sinks as the chance goes.
    const double start = rng.Range(0, 0.15);
    const Voice voice{.start = start,
                      .length = std::min(kLength - start, rng.Range(1.15, 1.35)),
                      .attack = rng.Range(0.2, 0.4),
                      .release = rng.Range(0.6, 0.9),
                      .pitchHz = CrowdPitch(rng, 150, 230),
                      .pitchEnd = rng.Range(0.62, 0.75),
                      .vowel = Varied(rng, rng.Pick(kGroanVowels)),
                      .breath = static_cast<float>(rng.Range(0.25, 0.4)),
                      .gain = static_cast<float>(rng.Range(0.6, 1.0))};
    AddVoice(samples, voice, rng.Bits());
  }
  return OneShot("miss_reaction", std::move(samples));
}

PcmSound CrowdLoop() {
  // The stand's mood drifts over tens of seconds, and the shouts and the clapping fall at
  // irregular times, each different.
  constexpr double kLength = kCrowdLoopSeconds;
  constexpr double kOverlap = 0.5;
  std::vector<float> samples(Samples(kLength + kOverlap));
  Noise rng(0xA3B1);
  // The stand's low hum, swelling and settling every few seconds, under a slower mood.
  Drift swell(0xA3B2, 0.4);
  Drift mood(0xA3B4, 0.07);
  AddFilteredNoise(samples, Biquad::LowPass(500, 0.7), 0xA3B3,
                   [&](double) { return 0.5f + 0.12f * swell.Next() + 0.08f * mood.Next(); });
  // Chatter: short overlapping words from all over the stand, a dozen at any moment, spread
  // over the overlap too so the crossfade joins chatter to chatter.
  const int words = static_cast<int>(25 * (kLength + kOverlap));
  for (int i = 0; i < words; ++i) {
    const double length = rng.Range(0.2, 0.6);
    const Voice word{.start = rng.Range(0, kLength + kOverlap - 0.2),
                     .length = length,
                     .attack = 0.3 * length,
                     .release = 0.4 * length,
                     .pitchHz = CrowdPitch(rng, 100, 190),
                     .pitchEnd = rng.Range(0.85, 1.1),
                     .vowel = Varied(rng, rng.Pick(kChatVowels)),
                     .breath = static_cast<float>(rng.Range(0.3, 0.6)),
                     .gain = static_cast<float>(rng.Range(0.15, 0.35))};
    AddVoice(samples, word, rng.Bits());
  }
  // Distant shouts, one every few seconds at uneven gaps, kept clear of the join.
  for (double at = rng.Range(0.6, 1.6); at < kLength - 1.2; at += rng.Range(1.8, 4.6)) {
    const Voice shout{.start = at,
                      .length = rng.Range(0.4, 1.0),
                      .attack = rng.Range(0.05, 0.12),
                      .release = 0.3,
                      .pitchHz = CrowdPitch(rng, 150, 240),
                      .pitchEnd = rng.Range(0.75, 0.95),
                      .vowel = Varied(rng, rng.Pick(kShoutVowels)),
                      .breath = static_cast<float>(rng.Range(0.3, 0.5)),
                      .gain = static_cast<float>(rng.Range(0.35, 0.6))};
    AddVoice(samples, shout, rng.Bits());
  }
  // Bursts of clapping of uneven length here and there.
  for (double at = rng.Range(1.0, 2.5); at < kLength - 2.0; at += rng.Range(3.0, 7.0)) {
    AddClapping(samples, at, static_cast<int>(rng.Range(3, 9)),
                static_cast<float>(rng.Range(0.15, 0.28)), rng);
  }
  CrossfadeTailIntoStart(samples, Samples(kLength));
  return Loop("crowd_loop", std::move(samples), -12.0);
}

PcmSound MenuMusic() {
  constexpr double kTail = 1.0;
  const double length = kMenuMusicSeconds;
  std::vector<float> samples(Samples(length + kTail));
  const std::vector<float> kick = DrumKick();
  const std::vector<float> snare = Snare();
  const std::vector<float> hat = HiHat();
  Instrument bass(BassNote);
  Instrument keys(KeysNote);
  Instrument lead(LeadNote);
  for (int bar = 0; bar < kBars; ++bar) {
    const double top = bar * kBeatsPerBar;
    const bool last = bar == kBars - 1;
    for (int beat = 0; beat < kBeatsPerBar; ++beat) {
      MixIn(samples, BeatTime(top + beat), kick, 0.8f);
      if (beat % 2 == 1) MixIn(samples, BeatTime(top + beat), snare, 0.6f);
    }
    for (int eighth = 0; eighth < 8; ++eighth) {
      MixIn(samples, BeatTime(top + 0.5 * eighth), hat, eighth % 2 == 1 ? 0.2f : 0.12f);
      const int step = (last ? kBassWalk : kBassBounce)[eighth];
      bass.Play(samples, BeatTime(top + 0.5 * eighth), 0.45 * kBeat, kBassRoots[bar] + step, 0.28f);
    }
    for (const Span& hit : kChordRhythm) {
      for (int note : kChords[bar]) {
        keys.Play(samples, BeatTime(top + hit.beat), BeatTime(hit.beats), note, 0.1f);
      }
    }
    // A snare roll into the top of the loop.
    if (last) {
      for (int roll = 1; roll < 4; ++roll) {
        MixIn(samples, BeatTime(top + 3 + 0.25 * roll), snare, 0.3f + 0.1f * roll);
      }
    }
  }
  for (const Note& note : kMelody) {
    lead.Play(samples, BeatTime(note.beat), 0.9 * BeatTime(note.beats), note.midi, 0.28f);
  }
  FoldTailOntoStart(samples, Samples(length));
  return Loop("menu_music", std::move(samples), -1.0);
}

namespace {

struct Recipe {
  std::string_view name;
  double seconds;
  bool loops;
  PcmSound (*make)();
};

constexpr Recipe kRecipes[] = {
    {"kick", kKickSeconds, false, KickSound},
    {"pause_whistle", kPauseWhistleSeconds, false, PauseWhistle},
    {"resume_whistle", kResumeWhistleSeconds, false, ResumeWhistle},
    {"restart_whistle", kRestartWhistleSeconds, false, RestartWhistle},
    {"goal_roar", kGoalRoarSeconds, false, GoalRoar},
    {"miss_reaction", kMissReactionSeconds, false, MissReaction},
    {"crowd_loop", kCrowdLoopSeconds, true, CrowdLoop},
    {"menu_music", kMenuMusicSeconds, true, MenuMusic},
};

}  // namespace

std::vector<SoundInfo> SoundList() {
  std::vector<SoundInfo> list;
  for (const Recipe& r : kRecipes) list.push_back({r.name, Samples(r.seconds), r.loops});
  return list;
}

std::optional<PcmSound> MakeSound(std::string_view name) {
  for (const Recipe& r : kRecipes) {
    if (r.name == name) return r.make();
  }
  return std::nullopt;
}

std::vector<PcmSound> AllSounds() {
  // Each sound seeds its own noise and shares nothing but the sine table, so they are built side
  // by side: this waits for the longest one, not for all of them in a row. On one core, which is
  // also what a page built without threads reports (and there an asynchronous task would never
  // start), each is built in turn. The samples are the same either way.
  const auto policy =
      std::thread::hardware_concurrency() == 1 ? std::launch::deferred : std::launch::async;
  std::vector<std::future<PcmSound>> building;
  for (const Recipe& r : kRecipes) building.push_back(std::async(policy, r.make));
  std::vector<PcmSound> sounds;
  for (auto& sound : building) sounds.push_back(sound.get());
  return sounds;
}

}  // namespace sevens::content
