// The front end's scenes: the menus, team selection, the cup's screens and the kick-off screen.
#pragma once

#include "engine/core/engine.h"

namespace sevens {

void BuildMainMenuScene(Engine& engine);
void BuildGameSelectionScene(Engine& engine);
void BuildFirstTeamSelectionScene(Engine& engine);
void BuildSecondTeamSelectionScene(Engine& engine);
void BuildGroupsScene(Engine& engine);
void BuildMatchesScene(Engine& engine);
void BuildKickOffScene(Engine& engine);
void BuildFinalCelebrationScene(Engine& engine);

}  // namespace sevens
