// The set pieces of "MatchScene": the goal-line and touchline triggers that call corners, goal
// kicks and throw-ins, the set-piece handlers on the user's outfield players and the computer's
// midfielders with the hands they throw from, the follow camera of the corners and the walls
// behind the touchlines.
#pragma once

#include "game/scenes/match_scene.h"

namespace sevens {

// After both teams are built: the handlers go on the figures in `parts`.
void BuildSetPieces(Engine& engine, MatchSceneParts& parts);

}  // namespace sevens
