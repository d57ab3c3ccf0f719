#include "game/scenes/computer_team.h"

#include "game/ai/ai_defender_script.h"
#include "game/ai/ai_midfielder_script.h"
#include "game/ai/ai_striker.h"
#include "game/ai/goal_kick.h"
#include "game/ai/goalkeeper.h"
#include "game/control/opponent_position.h"
#include "game/match/player_body.h"
#include "game/setpieces/o_corner_kick_handler.h"
#include "game/setpieces/opponent_foul_handler.h"

namespace sevens {
namespace {

enum class Role { Striker, Midfielder, Defender };

// The team relation compares object names, so the six share one that no user player bears.
constexpr const char* kTeamName = "ComputerTeamPlayer";

AI_OutfieldPlayer* AddRole(GameObject& player, Role role) {
  switch (role) {
    case Role::Striker: return player.AddComponent<AI_Striker>();
    case Role::Midfielder: {
      auto* midfielder = player.AddComponent<AI_MidfielderScript>();
      // Switched on by the midfielder itself while a throw-in or corner is pending.
      player.AddComponent<OpponentFoulHandler>()->setEnabled(false);
      player.AddComponent<OCornerKickHandler>()->setEnabled(false);
      return midfielder;
    }
    case Role::Defender: return player.AddComponent<AI_DefenderScript>();
  }
  return nullptr;
}

void BuildKeeper(Engine& e, MatchSceneParts& parts, bool userSide) {
  const float end = userSide ? -1.0f : 1.0f;
  const char* name = userSide ? "PlayerGoalkeeper" : "OpponentGoalkeeper";
  // The post: a stride in front of the middle of the goal line, facing the pitch.
  GameObject* keeper =
      BuildFigure(e, name, name, {end * 54, 0, 0}, userSide ? 90.0f : 270.0f,
                  userSide ? "kit/player_keeper" : "kit/opponent_keeper", /*keeper=*/true);
  GameObject* hand = e.CreateObject("LeftHand", &keeper->transform());
  hand->transform().setLocalPosition({-0.35f, 1.1f, 0.3f});
  hand->setTag("Hand");
  Goalkeeper* golie = userSide ? static_cast<Goalkeeper*>(keeper->AddComponent<PlayerGolie>())
                               : keeper->AddComponent<OpponentGolie>();
  golie->LeftHand = hand;
  GolieKick* kick = userSide ? static_cast<GolieKick*>(keeper->AddComponent<PlayerGolieKick>())
                             : keeper->AddComponent<OpponentGolieKick>();
  kick->setEnabled(false);

  GameObject& miss = *(userSide ? parts.playerGoalMiss : parts.opponentGoalMiss);
  GoalMissTrigger* trigger =
      userSide ? static_cast<GoalMissTrigger*>(miss.AddComponent<PlayerGoalMissTrigger>())
               : miss.AddComponent<OpponentGoalMissTrigger>();
  trigger->Golie = keeper;
  (userSide ? parts.playerKeeper : parts.opponentKeeper) = keeper;
}

}  // namespace

void BuildComputerTeam(Engine& e, MatchSceneParts& parts) {
  // What the computer's players attack: the middle of the user's goal line.
  GameObject* goal = e.CreateObject("ComputerTeamGoalAim");
  goal->transform().setPosition({-55, 0, 0});

  // Home points: the striker just inside its own half, a diamond of midfielders, the defender
  // in front of its goal.
  const struct {
    Role role;
    const char* tag;
    Vec3 home;
  } players[] = {
      {Role::Striker, "AIStriker", {10, 0, 0}},
      {Role::Midfielder, "AIMidfiielder", {16, 0, 12}},
      {Role::Midfielder, "AIMidfiielder", {16, 0, -12}},
      {Role::Midfielder, "AIMidfiielder", {24, 0, 4}},
      {Role::Midfielder, "AIMidfiielder", {24, 0, -4}},
      {Role::Defender, "AIDefender", {34, 0, 0}},
  };
  for (const auto& p : players) {
    GameObject* player =
        BuildFigure(e, kTeamName, p.tag, p.home, 270, "kit/opponent", /*keeper=*/false);
    AI_OutfieldPlayer* ai = AddRole(*player, p.role);
    player->AddComponent<PlayerBody>();
    ai->goal = goal;
    parts.computerPlayers.push_back(player);
    if (p.role != Role::Striker) continue;
    // The computer's kick-off: just short of the centre spot, so the striker that walks up to
    // it has the ball at its feet.
    GameObject* spot = e.CreateObject("StrikerKickOffSpot");
    spot->transform().setPosition({-0.2f, 0, 0});
    auto* kickOff = player->AddComponent<OpponentPosition>();
    kickOff->InitialPositonTransform = player;
    kickOff->SecondaryPositonTransform = spot;
    kickOff->playerScript = player->GetComponent<AI_Striker>();
  }

  BuildKeeper(e, parts, /*userSide=*/true);
  BuildKeeper(e, parts, /*userSide=*/false);
}

}  // namespace sevens
