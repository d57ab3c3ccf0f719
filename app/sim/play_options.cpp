#include "app/sim/play_options.h"

namespace sevens::sim {

// The product wraps modulo 2^64, which unsigned arithmetic defines.
uint64_t MatchSeed(uint64_t runSeed, int number) {
  // Kept to 63 bits, so that --seed takes it back.
  return (runSeed + static_cast<uint64_t>(number - 1) * 0x9e3779b97f4a7c15ull) &
         0x7fffffffffffffffull;
}

}  // namespace sevens::sim
