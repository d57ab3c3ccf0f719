#include "game/scenes/computer_team.h"

namespace sevens {

void BuildComputerTeam(Engine& e, MatchSceneParts& parts) {
  const struct {
    const char* tag;
    Vec3 position;
  } players[] = {
      {"AIStriker", {10, 0, 0}},       {"AIMidfiielder", {16, 0, 12}},
      {"AIMidfiielder", {16, 0, -12}}, {"AIMidfiielder", {24, 0, 4}},
      {"AIMidfiielder", {24, 0, -4}},  {"AIDefender", {34, 0, 0}},
  };
  for (const auto& p : players) {
    parts.computerPlayers.push_back(BuildFigure(e, "ComputerTeamPlayer", p.tag, p.position, 270,
                                                "kit/opponent", /*keeper=*/false));
  }
  for (float side : {-1.0f, 1.0f}) {
    const bool userSide = side < 0;
    const char* name = userSide ? "PlayerGoalkeeper" : "OpponentGoalkeeper";
    GameObject* keeper =
        BuildFigure(e, name, name, {side * 54, 0, 0}, userSide ? 90.0f : 270.0f,
                    userSide ? "kit/player_keeper" : "kit/opponent_keeper", /*keeper=*/true);
    GameObject* hand = e.CreateObject("LeftHand", &keeper->transform());
    hand->transform().setLocalPosition({-0.35f, 1.1f, 0.3f});
    hand->setTag("Hand");
    (userSide ? parts.playerKeeper : parts.opponentKeeper) = keeper;
  }
}

}  // namespace sevens
