// What every platform's loop is told about the football game, which it knows nothing of: its
// scenes and classes, the kits and flags it paints (by the names of game/frontend/team_textures.h),
// the buttons the keys press, and the headless runner's autopilot. The desktop's main and the
// page's main hand the same game over through this.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot/autopilot_plan.h"
#include "game/game.h"
#include "platform/gl/game_hooks.h"

namespace sevens::app {

struct GameSetup {
  GameSettings settings;
  // Where the match report's SAVE PNG writes; none leaves the button out.
  std::optional<std::filesystem::path> pictureDirectory;
  // The ad log window over every scene.
  bool adLog = false;
  // Shown one after another from the first frame on.
  std::vector<std::string> toasts;
  // What the autopilot plays, where the platform lets it play.
  sim::AutopilotPlan autopilotPlan;
};

platform::GameHooks MakeGameHooks(GameSetup setup);

// A scene opened straight away (from the command line, by the render benchmark) finds no teams
// chosen: the kit materials' own first two teams play.
void ChooseDefaultTeams();

}  // namespace sevens::app
