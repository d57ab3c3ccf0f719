/*
 * Turns play modes into words and back; the parser compares against PlayModeName's own output, so
 * both directions share one set of spellings.
 */
#include "app/autopilot/autopilot_plan.h"

namespace sevens::sim {

const char* PlayModeName(PlayMode mode) {
  switch (mode) {
    case PlayMode::Quick: return "quick";
    case PlayMode::Single: return "single";
    case PlayMode::Cup: return "cup";
  }
  return "single";
}

std::optional<PlayMode> PlayModeFromName(const std::string& name) {
  for (PlayMode m : {PlayMode::Quick, PlayMode::Single, PlayMode::Cup}) {
    if (name == PlayModeName(m)) return m;
  }
  return std::nullopt;
}

}  // namespace sevens::sim
