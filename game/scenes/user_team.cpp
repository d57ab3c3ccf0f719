#include "game/scenes/user_team.h"

namespace sevens {

void BuildUserTeam(Engine& e, MatchSceneParts& parts) {
  const struct {
    const char* name;
    Vec3 position;
  } players[] = {
      {"PlayerAttackerLeft", {-1.0f, 0, 1.0f}}, {"PlayerAttackerRight", {-2.0f, 0, -7.0f}},
      {"PlayerMidfielderLeft", {-14, 0, 12}},   {"PlayerMidfielderRight", {-14, 0, -12}},
      {"PlayerDefenderLeft", {-32, 0, 10}},     {"PlayerDefenderRight", {-32, 0, -10}},
  };
  for (const auto& p : players) {
    parts.userPlayers.push_back(
        BuildFigure(e, p.name, "Player", p.position, 90, "kit/player", /*keeper=*/false));
  }
}

}  // namespace sevens
