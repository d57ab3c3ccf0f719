// The match report counts what a spectator would see, from the scene's state alone.
#include "app/sim/match_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sim/headless_game.h"
#include "game/game.h"
#include "game/match/ball_script.h"
#include "game/match/game_manager.h"

namespace sevens::sim {
namespace {

// The match scene, standing still: the test moves the ball between owners and raises flags,
// and the observer looks after each step as it would after a frame.
class MatchReportTest : public ::testing::Test {
 protected:
  // The class-wide state outlives a game, so it is cleared before the launch. The one frame lets
  // the freshly loaded scene start up before its objects are looked up.
  void SetUp() override {
    ResetClassWideStateForTesting();
    game = std::make_unique<HeadlessGame>(1, std::nullopt);
    game->engine().LoadSceneImmediately("MatchScene");
    game->Frame();
    Engine& e = game->engine();
    ball = e.FindWithTag("TheSoccerBall")->GetComponent<BallScript>();
    const std::vector<GameObject*> users = e.FindGameObjectsWithTag("Player");
    // UK and CK are the keepers' left hands, so a catch in these tests makes a hand the ball's
    // owner, not the keeper object. The list needs at least two objects tagged "Player".
    objects = {{"U1", users[0]},
               {"U2", users[1]},
               {"C1", e.FindWithTag("AIStriker")},
               {"C2", e.FindWithTag("AIDefender")},
               {"UK", &e.Find("PlayerGoalkeeper")->transform().Find("LeftHand")->gameObject()},
               {"CK", &e.Find("OpponentGoalkeeper")->transform().Find("LeftHand")->gameObject()}};
    record().IsGameReady = true;
    observer.BeginMatch();
  }
  void TearDown() override {
    // The game is destroyed first, so its objects are gone before the class-wide state is cleared
    // for the next test.
    game.reset();
    ResetClassWideStateForTesting();
  }
  static GameManager& record() { return *GameManager::SharedObject(); }

  // One look with the ball at `owner` ("-" for none), `seconds` after the last.
  void Look(const std::string& owner, double seconds = 0.1) {
    // Only the clock moves here. No frame runs between looks, so no game script can change the
    // owner or the flags a test has set.
    game->engine().time().time += seconds;
    ball->ownerPlayer = owner == "-" ? nullptr : Object(owner);
    observer.Observe(game->engine());
  }
  // An unknown name gives null, which Look hands to the ball as no owner: a misspelt name in a
  // case acts like "-".
  GameObject* Object(const std::string& name) {
    for (auto& [n, o] : objects) {
      if (n == name) return o;
    }
    return nullptr;
  }

  std::unique_ptr<HeadlessGame> game;
  BallScript* ball = nullptr;
  std::vector<std::pair<std::string, GameObject*>> objects;
  MatchObserver observer;
};

// A direct change of owner between the sides is a tackle, while a "-" in between makes it a loose
// ball. So U1, C1, U1 gives each side one tackle, but U1, "-", C1 gives none.
TEST_F(MatchReportTest, BallChangesCountAsPassesTacklesAndSaves) {
  struct Case {
    const char* what;
    std::vector<std::string> owners;
    int userPasses, userTackles, computerTackles, userSaves, computerSaves;
  };
  const Case cases[] = {
      {"a pass between the user's players", {"U1", "-", "U2"}, 1, 0, 0, 0, 0},
      {"a ball kept by its own player", {"U1", "-", "U1"}, 0, 0, 0, 0, 0},
      {"a pass cut out", {"U1", "-", "C1"}, 0, 0, 0, 0, 0},
      {"a ball won from the feet", {"U1", "C1", "U1"}, 0, 1, 1, 0, 0},
      {"a catch by the computer's keeper", {"U1", "-", "CK"}, 0, 0, 0, 0, 1},
      {"a catch by the user's keeper", {"C1", "-", "UK"}, 0, 0, 0, 1, 0},
      {"the computer's passes are its own", {"C1", "-", "C2"}, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // A new match must forget the last owner as well as the counts. The cut-out case ends at C1
    // and the next begins at U1: carried over, that change would be a second user tackle where 1
    // is expected.
    observer.BeginMatch();
    for (const std::string& owner : c.owners) Look(owner);
    const MatchReport r = observer.Report();
    EXPECT_EQ(r.user.passes, c.userPasses) << c.what;
    EXPECT_EQ(r.user.tackles, c.userTackles) << c.what;
    EXPECT_EQ(r.computer.tackles, c.computerTackles) << c.what;
    EXPECT_EQ(r.user.saves, c.userSaves) << c.what;
    EXPECT_EQ(r.computer.saves, c.computerSaves) << c.what;
  }
}

TEST_F(MatchReportTest, ABallLetGoWhilePlayIsStoppedIsNoPass) {
  Look("U1");
  // The flag is down only for the look that sees the ball let go. With play running throughout,
  // the same U1, "-", U2 counts as one pass.
  record().IsGameReady = false;
  Look("-");
  record().IsGameReady = true;
  Look("U2");
  EXPECT_EQ(observer.Report().user.passes, 0);
}

TEST_F(MatchReportTest, AShotIsTheSideThatTouchedTheBallLastAndNoPass) {
  Look("U1");
  Look("-");
  ball->isKicked = true;
  ball->lastOwnerTag = "Player";
  Look("-");
  // The flag raised again at once belongs to the same shot.
  ball->isKicked = false;
  Look("-");
  ball->isKicked = true;
  // This look comes 0.3 seconds after the one that first saw the kick, so the second rise of the
  // flag adds no shot.
  Look("-", 0.2);
  ball->isKicked = false;
  Look("U2");
  ball->isKicked = true;
  // U2 was the last owner seen, yet the shot goes to the computer: the side comes from
  // lastOwnerTag. At 1.4 seconds after the first shot it is a new one.
  ball->lastOwnerTag = "AIStriker";
  Look("-", 1.0);
  const MatchReport r = observer.Report();
  EXPECT_EQ(r.user.shots, 1);
  EXPECT_EQ(r.user.passes, 0);
  EXPECT_EQ(r.computer.shots, 1);
}

TEST_F(MatchReportTest, SetPiecesCountWhenTheirFlagGoesUp) {
  // Each flag stays up for two looks and then drops for one, so three rises make three corners,
  // not six.
  for (int i = 0; i < 3; ++i) {
    record().PlayerGotCornerKick = true;
    Look("-");
    Look("-");
    record().PlayerGotCornerKick = false;
    Look("-");
  }
  // The foul flags are what the report counts as throw-ins; one of each gives each side one.
  record().OpponentMadeFoul = true;
  record().OpponentGotCornerKick = true;
  Look("-");
  record().OpponentMadeFoul = false;
  record().OpponentGotCornerKick = false;
  record().PlayerMadeFoul = true;
  Look("-");
  // A goal kick shows as this component being enabled, not as a flag of the match record. It too
  // counts once over two looks.
  Component* kick =
      game->engine().Find("OpponentGoalkeeper")->GetComponentByName("OpponentGolieKick");
  ASSERT_TRUE(kick);
  kick->setEnabled(true);
  Look("-");
  Look("-");
  const MatchReport r = observer.Report();
  EXPECT_EQ(r.user.corners, 3);
  EXPECT_EQ(r.computer.corners, 1);
  EXPECT_EQ(r.user.throwIns, 1);
  EXPECT_EQ(r.computer.throwIns, 1);
  EXPECT_EQ(r.computer.goalKicks, 1);
  EXPECT_EQ(r.user.goalKicks, 0);
}

// Only looks in running play with an owner count: three for U1 and one for C1 make 3/4 = 0.75.
// Counting the loose ball would give 3/5, and counting the two stopped looks 3/6.
TEST_F(MatchReportTest, PossessionIsTheShareOfPlayWithTheBall) {
  for (int i = 0; i < 3; ++i) Look("U1");
  Look("C1");
  Look("-");
  record().IsGameReady = false;
  Look("C1");
  Look("C1");
  // The goals are set after the last look and still appear, so the report takes them from the
  // match record when it is asked for.
  record().playerTeamGoals = 2;
  record().opponentTeamGoals = 1;
  const MatchReport r = observer.Report();
  EXPECT_DOUBLE_EQ(r.possession, 0.75);
  EXPECT_EQ(r.user.goals, 2);
  EXPECT_EQ(r.computer.goals, 1);
  EXPECT_EQ(r.userTeam, record().playerTeamName);
}

TEST(MatchReportTextTest, OneLineForPeopleAndOneObjectForTools) {
  MatchReport r;
  r.userTeam = "Brazil";
  r.computerTeam = "Spain";
  r.user.goals = 2;
  r.computer.goals = 1;
  r.user.shots = 6;
  r.computer.shots = 4;
  r.possession = 0.537;
  r.finished = true;
  // The hash is written as 16 hex digits with leading zeros. Possession is rounded to 54% in the
  // line for people but stays 0.537 in the JSON.
  r.stateHash = 0xabc;
  EXPECT_EQ(FormatReport(r),
            "Brazil 2 - 1 Spain  possession 54% | shots 6-4 | passes 0-0 | tackles 0-0 | corners "
            "0-0 | throw-ins 0-0 | goal kicks 0-0 | saves 0-0");
  const nlohmann::json j = ReportJson(r);
  EXPECT_EQ(j["score"], nlohmann::json::array({2, 1}));
  EXPECT_EQ(j["user"]["shots"], 6);
  EXPECT_EQ(j["possession"], 0.537);
  EXPECT_EQ(j["state"], "0000000000000abc");
  r.finished = false;
  EXPECT_NE(FormatReport(r).find("(unfinished)"), std::string::npos);
}

}  // namespace
}  // namespace sevens::sim
