// The front end's scenes: the menus, team selection, the cup's screens and the kick-off screen,
// and the older image-based buttons of the match screen.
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

// The match screen's older pause, resume and menu buttons, in a column at the top-left corner;
// they go with `gui`, the in-match interface, when a half ends.
void AddImageBasedMatchButtons(Engine& engine, GameObject& gui);

}  // namespace sevens
