// The user's side of "MatchScene": six outfield players (two attackers, two midfielders, two
// defenders) attacking towards +x, their restart spots, and what the goals and the celebration
// need of them.
#pragma once

#include "game/scenes/match_scene.h"

namespace sevens {

void BuildUserTeam(Engine& engine, MatchSceneParts& parts);

}  // namespace sevens
