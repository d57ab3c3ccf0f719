#include "game/content/teams.h"
#include "game/frontend/button_action.h"
#include "game/frontend/cup_screens.h"
#include "game/frontend/cup_texts.h"
#include "game/frontend/matches_scene_controller.h"
#include "game/frontend/team_selection.h"
#include "game/match/game_manager.h"
#include "game/scenes/frontend_scenes.h"
#include "game/scenes/menu_layout.h"

namespace sevens {
namespace {

using namespace menu_layout;

constexpr int kGroups = 8;
constexpr int kTeamsPerGroup = 4;
// Eight group panels in two rows of four, in a block that shrinks under the title while the ad
// banner shows.
constexpr Vec2 kGroupPanel{222, 228};
constexpr float kGroupColumnGap = 232;
constexpr float kGroupRowGap = 248;
constexpr Place kGroupsPlace{{0, -4}, {4 * kGroupColumnGap, kGroupRowGap + kGroupPanel.y}};

constexpr Color kUserTeamMark{0.95f, 0.75f, 0.2f, 0.35f};
constexpr Color kUserTeamText{1, 0.88f, 0.35f, 1};
constexpr Color kWinNeeded{1, 0.8f, 0.3f, 1};

void AddGroupPanel(Engine& e, GameObject& groups, int group, int userTeam) {
  const std::string letter(1, static_cast<char>('A' + group));
  const int column = group % 4;
  const int row = group / 4;
  const Vec2 at{(column - 1.5f) * kGroupColumnGap, (0.5f - row) * kGroupRowGap};
  GameObject& panel = *AddRect(e, "Group" + letter, groups, {at, kGroupPanel});
  AddImage(panel, "ui/panel", kPanel);
  AddText(e, "Group" + letter + "Title", panel, {{0, 88}, {200, 40}}, "GROUP " + letter, 26);
  for (int i = 0; i < kTeamsPerGroup; ++i) {
    const int team = group * kTeamsPerGroup + i;
    const float y = 40 - i * 44.0f;
    if (team == userTeam) {
      // The user's own team, picked out in gold behind its row.
      AddImage(*AddRect(e, "UserTeamMark", panel, {{0, y}, {212, 40}}), "", kUserTeamMark);
    }
    AddImage(*AddRect(e, "Flag" + std::to_string(team), panel, {{-80, y}, {48, 30}}),
             team_textures::Flag(team));
    GameObject* name = AddRect(e, "Team" + std::to_string(team), panel, {{24, y}, {150, 36}});
    AddLabel(*name, content::Team(team).name, 18, team == userTeam ? kUserTeamText : Color{},
             TextAnchor::MiddleLeft);
  }
}

// The stage of each of the cup's seven matches, as the fixture list names it.
constexpr const char* kStages[MatchesSceneController::kMatches] = {
    "GROUP MATCH 1", "GROUP MATCH 2", "GROUP MATCH 3", "ROUND OF 16",
    "QUARTER-FINAL", "SEMI-FINAL",    "FINAL"};
// Shown in a fixture's flag until the user reaches that match.
constexpr const char* kUnknownFlag = "ui/flag_unknown";

}  // namespace

void BuildGroupsScene(Engine& e) {
  GameObject& canvas = *AddCanvas(e, "GroupsCanvas");
  AddBackground(e, canvas, "ui/menu_background");
  AddTitle(e, canvas, "CUP GROUPS");
  // The record holds the user's pick by the time the groups are shown.
  int userTeam = -1;
  for (int i = 0; i < kTeams; ++i) {
    if (content::Team(i).name == GameManager::SharedObject()->playerTeamName) userTeam = i;
  }
  GameObject& groups = *AddRect(e, "Groups", canvas, kGroupsPlace);
  KeepClearOfBanner(groups, BannerFit::ShrinkUnderTitle);
  for (int group = 0; group < kGroups; ++group) AddGroupPanel(e, groups, group, userTeam);
  auto* handler = e.CreateObject("GroupsSceneHandler")->AddComponent<GroupsSceneHandler>();
  Bind(*AddBackButton(e, canvas), *handler, &GroupsSceneHandler::BackBtnClick);
  Bind(*AddButton(e, "NextBtn", canvas, kNextPlace, "ui/button_next", "NEXT", 32), *handler,
       &GroupsSceneHandler::NextBtnClick);
  AddBackKey(e);
}

void BuildMatchesScene(Engine& e) {
  GameObject& canvas = *AddCanvas(e, "MatchesCanvas");
  AddBackground(e, canvas, "ui/menu_background");
  AddTitle(e, canvas, "INTERNATIONAL CUP");
  auto* cup = e.CreateObject("MatchesSceneController")->AddComponent<MatchesSceneController>();
  for (int i = 0; i < kTeams; ++i) {
    cup->Flags.push_back(team_textures::Flag(i));
    cup->FlagImgs.push_back(team_textures::Flag(i));
  }

  // Everything under the title in one block, which shrinks under it while the ad banner shows.
  GameObject& content = *AddRect(e, "MatchesContent", canvas, {{-10, -30}, {930, 500}});
  KeepClearOfBanner(content, BannerFit::ShrinkUnderTitle);

  // The fixture list on the left: stage, opponent's flag and result of each match.
  GameObject& list = *AddRect(e, "Fixtures", content, {{-215, 0}, {500, 500}});
  AddImage(list, "ui/panel", kPanel);
  Handle<UiImage>* flags[] = {&cup->flag1, &cup->flag2, &cup->flag3, &cup->flag4,
                              &cup->flag5, &cup->flag6, &cup->flag7};
  for (int k = 1; k <= MatchesSceneController::kMatches; ++k) {
    const std::string n = std::to_string(k);
    const float y = 204 - (k - 1) * 68.0f;
    GameObject* stage = AddRect(e, "Stage" + n, list, {{-105, y}, {250, 44}});
    AddLabel(*stage, kStages[k - 1], 22, {}, TextAnchor::MiddleLeft);
    GameObject* flag = AddRect(e, "Match" + n + "Flag", list, {{70, y}, {72, 45}});
    *flags[k - 1] = AddImage(*flag, kUnknownFlag);
    AddText(e, "Match" + n + "Score", list, {{180, y}, {120, 44}}, "", 26)
        ->AddComponent<MatchGoals>()
        ->matchnumber = k;
  }

  // The next match on the right: the opponent's flag and name, what the match needs to keep the
  // cup going, and the way on to it.
  AddText(e, "NextMatchTitle", content, {{265, 220}, {400, 50}}, "NEXT MATCH", 32, kDim);
  GameObject* opponentFlag = AddRect(e, "OpponentFlag", content, {{265, 110}, {224, 140}});
  AddImage(*opponentFlag, "");
  FillTeamLists(*opponentFlag->AddComponent<TeamSelectionController2>());
  AddText(e, "OpponentName", content, {{265, 10}, {420, 56}}, "", 36)
      ->AddComponent<TeamNameController>()
      ->TeamNames = TeamNames();
  AddText(e, "NextMatchNeeds", content, {{265, -45}, {420, 40}}, "", 26, kWinNeeded)
      ->AddComponent<NextMatchNeeds>();
  Bind(*AddButton(e, "PlayMatchBtn", content, {{265, -130}, {300, 96}}, "ui/button_play", "PLAY",
                  40),
       *cup, &MatchesSceneController::NextBtnClick);
  Bind(*AddBackButton(e, canvas), *cup, &MatchesSceneController::BackBtnClick);
  AddBackKey(e);
}

void BuildFinalCelebrationScene(Engine& e) {
  GameObject& canvas = *AddCanvas(e, "FinalCanvas");
  // A won cup: the trophy under confetti. A lost one: the floodlit ground at night and the
  // user's flag, dimmed, under a plain title. The top of each look shrinks under the ad banner
  // while one shows.
  GameObject& won = *AddFullRect(e, "WonLook", canvas);
  AddBackground(e, won, "ui/final_background");
  GameObject* trophy = AddRect(e, "Trophy", won, {{0, 160}, {200, 200}});
  AddImage(*trophy, "ui/trophy");
  KeepClearOfBanner(*trophy, BannerFit::ShrinkDown);
  GameObject& lost = *AddFullRect(e, "LostLook", canvas);
  AddBackground(e, lost, "ui/menu_background");
  GameObject& heading = *AddRect(e, "LostHeading", lost, {{0, 170}, {700, 240}});
  KeepClearOfBanner(heading, BannerFit::ShrinkDown);
  AddText(e, "LostTitle", heading, {{0, 80}, {700, 80}}, "CUP OVER", 56, kDim);
  AddImage(*AddRect(e, "LostFlag", heading, {{0, -50}, {224, 140}}),
           GameManager::SharedObject()->PlayerTeamFlagSprite, {0.75f, 0.75f, 0.75f, 1});
  auto* look = e.CreateObject("FinalLook")->AddComponent<FinalLookSwitch>();
  look->wonLook = &won;
  look->lostLook = &lost;
  lost.SetActive(false);
  AddText(e, "Message", canvas, {{0, -40}, {900, 170}}, "", 48)->AddComponent<FinalMessageScript>();
  // The match that decided the cup: the cup ends as its full time comes up, before its dialog.
  auto* decisive = AddText(e, "DecisiveMatch", canvas, {{0, -160}, {900, 40}}, "", 28)
                       ->AddComponent<DecisiveMatchText>();
  decisive->stages.assign(std::begin(kStages), std::end(kStages));
  decisive->TeamNames = TeamNames();
  // The match screens' menu action: from here it always leads to the main menu.
  UiButton* menu =
      AddButton(e, "MenuBtn", canvas, {{0, -240}, {300, 90}}, "ui/button_menu", "MENU", 32);
  auto* action = menu->gameObject().AddComponent<ButtonAction>();
  action->buttonType = ButtonAction::Buttons::MainMenu;
  Bind(*menu, *action, &ButtonAction::Perform);
}

}  // namespace sevens
