// The computer's side of "MatchScene" and both goalkeepers: six outfield players attacking
// towards -x (a striker, four midfielders and a defender) and a keeper at each end with its
// hand.
#pragma once

#include "game/scenes/match_scene.h"

namespace sevens {

void BuildComputerTeam(Engine& engine, MatchSceneParts& parts);

}  // namespace sevens
