// Seedable uniform random numbers (xoshiro256**), identical for a seed on every platform.
#pragma once

#include <cstdint>

namespace sevens {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t Next();
  // Uniform integer in [minInclusive, maxInclusive]; returns minInclusive when the range is empty.
  int Int(int minInclusive, int maxInclusive);
  // Uniform float in [min, max].
  float Float(float min, float max);
  // Uniform float in [0, 1).
  float Value();

 private:
  uint64_t s_[4];
};

}  // namespace sevens
