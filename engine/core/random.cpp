/*
 * Expands a seed into four state words, steps them for each 64-bit output and maps outputs to
 * integer and float ranges.
 */
#include "engine/core/random.h"

namespace sevens {
namespace {

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t x = seed;
  // SplitMix advances x, so the four words differ and cannot all be zero, a state xoshiro never
  // leaves.
  for (uint64_t& s : s_) s = SplitMix(x);
}

uint64_t Random::Next() {
  uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::Int(int minInclusive, int maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // Int(1, 6) has span 6, and r = 20 gives 1 + 20 % 6 = 3. The 64-bit difference holds even
  // INT_MIN to INT_MAX.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxInclusive) - minInclusive) + 1;
  // Rejection keeps every value equally likely.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do {
    r = Next();
  } while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1 << 24); }

float Random::Float(float min, float max) {
  // Divides by 2^24 - 1, so the top 24 bits can give exactly 1, unlike in Value().
  float u = static_cast<float>(Next() >> 40) / static_cast<float>((1 << 24) - 1);
  return min + (max - min) * u;
}

}  // namespace sevens
