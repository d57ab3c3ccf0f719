// Settings of a match that are not stored: the length of a half and the fast test clock.
#pragma once

namespace sevens {

struct MatchSettings {
  // Clock minutes per half. The clock ticks once per 0.1 s of play, so 15 clock minutes (900
  // clock seconds) last about 90 s of play.
  static int MatchTime;
  // One clock second per frame.
  static bool quickHalf;
};

}  // namespace sevens
