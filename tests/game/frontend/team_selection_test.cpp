/*
 * Checks the choice of teams on the two selection screens and how it reaches the kick-off screen.
 * Each screen keeps its choice in a static index from 0 to 31, and the match record and the kit
 * materials must follow that index, so the two helpers compare all of them with one number. The
 * tests click through the screens, except for the random opponent, where the handler is called
 * directly to repeat the draw under many seeds. A last test checks which texture names stand for a
 * team's picture.
 */
#include "game/frontend/team_selection.h"

#include <gtest/gtest.h>

#include <string>

#include "game/content/teams.h"
#include "game/frontend/team_textures.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace sevens {
namespace {

class TeamSelectionTest : public FrontendFixture {
 protected:
  // Everything the first screen shows and writes agrees with team `index`.
  void ExpectUserTeam(int index) {
    SCOPED_TRACE("team " + std::to_string(index));
    EXPECT_EQ(TeamSelectionController::teamIndex, index);
    EXPECT_EQ(Get<UiImage>("TeamFlag").sprite, team_textures::Flag(index));
    EXPECT_EQ(Get<UiText>("TeamName").text, content::Team(index).name);
    EXPECT_EQ(Record().playerTeamFlag, team_textures::Flag(index));
    EXPECT_EQ(Record().PlayerTeamFlagSprite, team_textures::Flag(index));
    EXPECT_EQ(Record().playerTeamTexture, team_textures::Kit(index));
    EXPECT_EQ(Record().playerTeamHDTexture, team_textures::KitHD(index));
    EXPECT_EQ(Record().playerTeamName, content::Team(index).name);
    EXPECT_EQ(Record().playerTeamShortName, content::Team(index).shortName);
    EXPECT_EQ(KitMaterials::Team1Material.mainTexture, team_textures::Kit(index));
    EXPECT_EQ(KitMaterials::Team1HDMaterial.mainTexture, team_textures::KitHD(index));
  }
  // Looks at no scene object, because an opponent can be drawn while the first screen is still
  // open, and the flag shown there is the user's.
  void ExpectOpponent(int index) {
    SCOPED_TRACE("opponent " + std::to_string(index));
    EXPECT_EQ(TeamSelectionController2::teamIndex, index);
    EXPECT_EQ(Record().opponentTeamFlag, team_textures::Flag(index));
    EXPECT_EQ(Record().OpponentTeamFlagSprite, team_textures::Flag(index));
    EXPECT_EQ(Record().opponentTeamTexture, team_textures::Kit(index));
    EXPECT_EQ(Record().opponentTeamHDTexture, team_textures::KitHD(index));
    EXPECT_EQ(Record().opponentTeamName, content::Team(index).name);
    EXPECT_EQ(Record().opponentTeamShortName, content::Team(index).shortName);
    EXPECT_EQ(KitMaterials::Team2Material.mainTexture, team_textures::Kit(index));
    EXPECT_EQ(KitMaterials::Team2HDMaterial.mainTexture, team_textures::KitHD(index));
  }
};

// The steps go back over the edge from 0 to 31 and 30, then forward over it to 1, so the wrap is
// passed in both directions and everything is compared after each click.
TEST_F(TeamSelectionTest, StepsWrapAroundAndTheRecordFollowsTheScreen) {
  Open("1stTeamSelection");
  ExpectUserTeam(0);
  const struct {
    const char* button;
    int team;
  } steps[] = {{"PrevTeamBtn", 31}, {"PrevTeamBtn", 30}, {"NextTeamBtn", 31},
               {"NextTeamBtn", 0},  {"NextTeamBtn", 1},  {"PrevTeamBtn", 0}};
  for (const auto& step : steps) {
    Click(step.button);
    ExpectUserTeam(step.team);
  }
  // Two steps from 0 choose team 2, which the record must still hold after the scene has changed.
  Click("NextTeamBtn");
  Click("NextTeamBtn");
  Record().isQuickMatch = true;
  Record().OneGoalMatch = false;
  Click("NextBtn");
  EXPECT_EQ(Scene(), "2ndTeamSelection");
  EXPECT_EQ(Record().playerTeamName, content::Team(2).name);
  EXPECT_EQ(Record().playerTeamFlag, team_textures::Flag(2));
  EXPECT_EQ(Record().playerTeamTexture, team_textures::Kit(2));
}

TEST_F(TeamSelectionTest, OneGoalMatchDrawsAnOpponentThatIsNeverTheUsersTeam) {
  Open("1stTeamSelection");
  Record().isQuickMatch = true;
  Record().OneGoalMatch = true;
  auto& screen = *FirstTeamSelectionHandler::Instance;
  for (const int user : {0, 13, 31}) {
    // The index is written past the screen, so a step forward and one back follow. They end on the
    // same team, 31 going to 0 and back to 31, and make the screen itself take up the choice.
    TeamSelectionController::teamIndex = user;
    screen.NextTeamClick();
    screen.PrevTeamClick();
    bool seen[32] = {};
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      // A known seed for each draw makes a failure repeatable; the message below names the one to
      // use.
      engine->random().Seed(seed);
      // Each click asks for the kick-off scene, but no frame runs inside the loop, so this screen
      // stays alive for all the draws. The load happens in the frames after the loops.
      screen.NextClick();
      const int drawn = TeamSelectionController2::teamIndex;
      // The range is asserted before the draw is used as an index, since a value outside it would
      // write past the array.
      ASSERT_GE(drawn, 0);
      ASSERT_LT(drawn, 32);
      ASSERT_NE(drawn, user) << "seed " << seed;
      seen[drawn] = true;
      ExpectOpponent(drawn);
    }
    int distinct = 0;
    for (bool s : seen) distinct += s;
    // The 32 teams less the user's own leave 31.
    EXPECT_EQ(distinct, 31) << "every other team can be drawn";
  }
  Frames(2);
  EXPECT_EQ(Scene(), "KickOffScene");
  EXPECT_EQ(Get<UiText>("Team2Name").text, Record().opponentTeamName);
}

TEST_F(TeamSelectionTest, OtherModesMoveOnWithoutDrawing) {
  const struct {
    bool quick;
    bool oneGoal;
    const char* expected;
  } cases[] = {{true, false, "2ndTeamSelection"}, {false, false, "GroupsScene"}};
  for (const auto& c : cases) {
    Open("1stTeamSelection");
    Record().isQuickMatch = c.quick;
    Record().OneGoalMatch = c.oneGoal;
    // A marker that no step here would produce: it must still be 7 afterwards, which shows that no
    // opponent was drawn.
    TeamSelectionController2::teamIndex = 7;
    Click("NextBtn");
    EXPECT_EQ(Scene(), c.expected);
    EXPECT_EQ(TeamSelectionController2::teamIndex, 7);
  }
}

// The index is static, so the choice outlives its scene. From 31 three steps forward pass 0 and 1
// and end on 2, which must be there again after a visit to the first screen.
TEST_F(TeamSelectionTest, SecondScreenOpensOnTheLastChoiceOfTheRun) {
  Open("2ndTeamSelection");
  ExpectOpponent(0);
  Click("PrevTeamBtn");
  ExpectOpponent(31);
  Click("NextTeamBtn");
  Click("NextTeamBtn");
  Click("NextTeamBtn");
  ExpectOpponent(2);
  Open("1stTeamSelection");
  Open("2ndTeamSelection");
  ExpectOpponent(2);
  EXPECT_EQ(Get<UiImage>("TeamFlag").sprite, team_textures::Flag(2));
  EXPECT_EQ(Get<UiText>("TeamName").text, content::Team(2).name);
  Click("NextBtn");
  EXPECT_EQ(Scene(), "KickOffScene");
}

TEST_F(TeamSelectionTest, KickOffScreenShowsBothTeamsAndPutsOnTheirKits) {
  Open("1stTeamSelection");
  Click("NextTeamBtn");
  Open("2ndTeamSelection");
  for (int i = 0; i < 5; ++i) Click("NextTeamBtn");
  // Clearing the materials first shows that the kick-off screen puts the kits on itself, and that
  // they are not just left over from the selection screens.
  KitMaterials::ResetForTesting();
  Open("KickOffScene");
  EXPECT_EQ(Get<UiImage>("Team1Flag").sprite, team_textures::Flag(1));
  EXPECT_EQ(Get<UiImage>("Team2Flag").sprite, team_textures::Flag(5));
  EXPECT_EQ(Get<UiText>("Team1Name").text, content::Team(1).name);
  EXPECT_EQ(Get<UiText>("Team2Name").text, content::Team(5).name);
  EXPECT_EQ(KitMaterials::Team1Material.mainTexture, team_textures::Kit(1));
  EXPECT_EQ(KitMaterials::Team1HDMaterial.mainTexture, team_textures::KitHD(1));
  EXPECT_EQ(KitMaterials::Team2Material.mainTexture, team_textures::Kit(5));
  EXPECT_EQ(KitMaterials::Team2HDMaterial.mainTexture, team_textures::KitHD(5));
  // The match's models name the materials and wear what they hold.
  EXPECT_EQ(ResolveTexture("kit/player"), team_textures::Kit(1));
  EXPECT_EQ(ResolveTexture("kithd/opponent"), team_textures::KitHD(5));
  // A keeper's kit depends on both teams, the keeper's own first, so the two sides have the same
  // numbers in opposite order.
  EXPECT_EQ(ResolveTexture("kit/player_keeper"), team_textures::KeeperKit(1, 5));
  EXPECT_EQ(ResolveTexture("kit/opponent_keeper"), team_textures::KeeperKit(5, 1));
  // A name that is not one of the kit materials comes back unchanged.
  EXPECT_EQ(ResolveTexture("ui/panel"), "ui/panel");
}

// The button on the screen must follow the same four routes as the back key does from here.
TEST_F(TeamSelectionTest, KickOffBackButtonFollowsTheMode) {
  const struct {
    bool quick;
    bool oneGoal;
    bool pendingCup;
    const char* expected;
  } cases[] = {
      {false, false, true, "MatchesScene"},
      {false, false, false, "1stTeamSelection"},
      {true, true, false, "1stTeamSelection"},
      {true, false, false, "2ndTeamSelection"},
  };
  for (const auto& c : cases) {
    Open("KickOffScene");
    Record().isQuickMatch = c.quick;
    Record().OneGoalMatch = c.oneGoal;
    Store().SetInt("HasPendingCup", c.pendingCup);
    Click("BackBtn");
    EXPECT_EQ(Scene(), c.expected);
  }
}

// Flags are 128 wide, plain kits 256 and HD kits 1024. A keeper's name may carry a second team
// number, which does not change the width.
TEST(TeamTextureNames, NameThePicturesTheRendererMakes) {
  const struct {
    const char* name;
    int width;
  } cases[] = {{"flag/31", 128},    {"kit/0", 256},      {"kithd/7", 1024},    {"kitgk/3", 256},
               {"kitgkhd/3", 1024}, {"kitgk/3/30", 256}, {"kitgkhd/3/0", 1024}};
  for (const auto& c : cases) {
    const auto image = TeamTextureImage(c.name);
    ASSERT_TRUE(image.has_value()) << c.name;
    EXPECT_EQ(image->width, c.width) << c.name;
  }
  // Refused are numbers outside 0 to 31, a missing number, trailing characters, a third number,
  // and names that stand for no team's picture.
  for (const char* other : {"flag/32", "flag/-1", "flag/", "kit/player", "ui/panel", "kit/3x",
                            "kitgk/3/", "kitgk/3/32", "kitgk/3/1/2"}) {
    EXPECT_FALSE(TeamTextureImage(other).has_value()) << other;
  }
}

}  // namespace
}  // namespace sevens
