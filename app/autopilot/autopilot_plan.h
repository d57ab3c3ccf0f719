// What the autopilot is asked to play: the way through the menus to a match (a quick match, a
// single match or a cup), the teams it picks, and how well it plays.
#pragma once

#include <optional>
#include <string>

namespace sevens::sim {

enum class PlayMode { Quick, Single, Cup };

// "quick", "single", "cup".
const char* PlayModeName(PlayMode mode);
std::optional<PlayMode> PlayModeFromName(const std::string& name);

struct AutopilotPlan {
  PlayMode mode = PlayMode::Single;
  // The teams to pick on the selection screens.
  int team = 0;
  int opponent = 1;
  // 0 plays no football (it only takes its kick-offs and presses the screens' buttons), 1 plays
  // like a casual player, 2 like a practised one.
  int skill = 2;
  // At the half-time and full-time dialogs, watches the goals again and reads the match report
  // before going on.
  bool lookBack = false;
};

}  // namespace sevens::sim
