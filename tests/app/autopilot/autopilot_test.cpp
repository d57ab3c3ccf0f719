// The autopilot plays the user's side with touches alone: through the menus, both halves (the
// stick turned with the view in the second), its set pieces and the dialogs.
#include "app/autopilot/autopilot.h"

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "game/ai/outfield_player.h"
#include "game/content/teams.h"
#include "game/control/joystick.h"
#include "game/control/player.h"
#include "game/match/ball_script.h"
#include "tests/app/sim/sim_fixture.h"

namespace sevens::sim {
namespace {

class AutopilotTest : public SimTest {
 protected:
  Engine& engine() { return game->engine(); }
  BallScript& ball() { return *engine().FindWithTag("TheSoccerBall")->GetComponent<BallScript>(); }
  // Game time until `done` holds, at most `limit` seconds; the limit when it never does.
  template <class Done>
  double SecondsUntil(Done done, double limit) {
    const double start = engine().time().time;
    while (engine().time().time - start < limit && runner->Step()) {
      if (done()) return engine().time().time - start;
    }
    return limit;
  }
};

TEST_F(AutopilotTest, PicksTheTeamsOnTheSelectionScreensAndPlaysToFullTime) {
  PlayOptions o = Single(3);
  o.team = 5;
  const MatchOutcome outcome = Launch(o).PlayMatch(true);
  ASSERT_FALSE(outcome.failure) << *outcome.failure;
  EXPECT_TRUE(outcome.report.finished);
  EXPECT_EQ(outcome.report.userTeam, content::Team(5).name);
  EXPECT_NE(outcome.report.computerTeam, outcome.report.userTeam);
  EXPECT_GE(content::TeamIndex(outcome.report.computerTeam), 0);
}

TEST_F(AutopilotTest, CarriesTheBallTowardsTheComputersGoalInBothHalves) {
  Start(Single(4, 2, 5));
  // How far the user's players carried the ball towards +x in each half.
  double carried[2] = {0, 0};
  Vec3 last;
  bool owned = false;
  while (runner->Step()) {
    if (engine().activeScene().name != "MatchScene") {
      owned = false;
      continue;
    }
    GameObject* owner = ball().ownerPlayer.get();
    const Vec3 at = ball().transform().position();
    const bool mine = owner && owner->CompareTag("Player");
    if (mine && owned) carried[GameManager::SharedObject()->IsFirstHalf ? 0 : 1] += at.x - last.x;
    owned = mine;
    last = at;
  }
  EXPECT_GT(carried[0], 20);
  EXPECT_GT(carried[1], 20);
}

TEST_F(AutopilotTest, SteersOnlyThroughTheSticksKnob) {
  Start(Single(5));
  ASSERT_TRUE(UntilLive());
  bool pushed = false;
  for (int i = 0; i < 600 && runner->Step(); ++i) {
    const auto* stick = engine().Find("Single Joystick")->GetComponent<Joystick>();
    // A push shows as a finger held on the stick and the stick's own reading.
    if (stick->IsFingerDown() && stick->position.Length() > 0.5f) pushed = true;
  }
  EXPECT_TRUE(pushed);
}

TEST_F(AutopilotTest, AtSkillZeroItOnlyKicksOffAndPressesTheDialogs) {
  const MatchOutcome outcome = Launch(Single(6, 0, 1)).PlayMatch(true);
  ASSERT_FALSE(outcome.failure) << *outcome.failure;
  EXPECT_TRUE(outcome.report.finished);
  EXPECT_EQ(outcome.report.user.shots, 0);
}

TEST_F(AutopilotTest, TakesItsThrowInsAndCornersWithTheirButtons) {
  Start(Single(7, 2, 30));
  ASSERT_TRUE(UntilLive());
  GameManager& record = *GameManager::SharedObject();
  // The computer's side put the ball out: over a touchline, then over the computer's goal line.
  // Left alone a throw-in is taken after 5 s and a corner waits for its button for ever. The
  // corner's taker first walks round the ball until it faces the box, and kicks it there.
  const struct {
    Vec3 out;
    bool* flag;
    double within;
  } cases[] = {{{10, 0.2f, 39}, &record.OpponentMadeFoul, 3},
               {{56.5f, 0.2f, 20}, &record.PlayerGotCornerKick, 8}};
  for (const auto& c : cases) {
    ASSERT_LT(SecondsUntil([&] { return record.IsGameReady; }, 30), 30);
    ball().SetFree();
    ball().lastOwnerTag = "AIStriker";
    Rigidbody& body = *ball().gameObject().GetComponent<Rigidbody>();
    body.Teleport(c.out, ball().transform().rotation(), /*keepVelocity=*/false);
    ASSERT_LT(SecondsUntil([&] { return *c.flag; }, 1), 1);
    EXPECT_LT(SecondsUntil([&] { return !*c.flag; }, 10), c.within);
  }
  // The corner flies from the north corner flag towards the box, the middle of the goal's end.
  const Vec3 v = ball().gameObject().GetComponent<Rigidbody>()->velocity();
  const Vec3 from = ball().transform().position();
  ASSERT_GT(v.Length(), 5);
  const float along = (v.z != 0 ? -from.z / v.z : 0);
  EXPECT_LT(v.z, 0) << "towards the middle";
  EXPECT_NEAR(from.x + v.x * along, 48, 8) << "where its line crosses the middle of the pitch";
}

TEST_F(AutopilotTest, HemmedInAtALinePlaysTheBallOffTheOpponentOrGivesACornerAway) {
  // The user's player on the ball by a line, one computer player running at him from the field
  // and everyone else out of the way. Off a touchline the ball goes out off the computer's man
  // (the user's throw-in); by the computer's goal line wide of the goal it goes behind off him
  // (the user's corner); deep in its own corner it goes behind off the attacker (the user's
  // goal kick), well wide of its own goal; pressed by its own goal line near the goal, with
  // no opponent to play it off, the player puts it behind itself (the computer's corner).
  // The user's goal kick shows as the ball laid on its spot, the other restarts by their flags.
  bool GameManager::*const goalKick = nullptr;
  const struct {
    const char* what;
    Vec3 me, them;
    bool GameManager::*flag;
    bool offThem;
  } cases[] = {
      {"touchline", {0, 0, 33}, {0, 0, 27.5f}, &GameManager::OpponentMadeFoul, true},
      {"computer's goal line",
       {47, 0, 28},
       {40.5f, 0, 27},
       &GameManager::PlayerGotCornerKick,
       true},
      {"own goal line", {-48, 0, 24}, {-42.5f, 0, 24}, goalKick, true},
      {"own goal line by the goal",
       {-48, 0, 10},
       {-45.2f, 0, 10},
       &GameManager::OpponentGotCornerKick,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(Single(8, 2, 30));
    ASSERT_TRUE(UntilLive());
    // The kick-off's pass is away.
    SecondsUntil([] { return false; }, 1.5);
    GameObject* me = engine().FindWithTag("Player");
    GameObject* them = engine().FindWithTag("AIDefender");
    ASSERT_TRUE(me && them);
    // The others stand far off, out of the ball's way, and nobody plays but the two.
    float far = -30;
    for (const char* tag : {"Player", "AIStriker", "AIMidfiielder", "AIDefender"}) {
      for (GameObject* o : engine().FindGameObjectsWithTag(tag)) {
        if (auto* ai = o->GetComponent<AI_OutfieldPlayer>()) ai->setEnabled(false);
        if (o == me || o == them) continue;
        if (auto* player = o->GetComponent<Player>()) player->setEnabled(false);
        o->transform().setPosition({far += 6, 0, c.me.z > 0 ? -30.0f : 30.0f});
      }
    }
    me->transform().setPosition(c.me);
    them->transform().setPosition(c.them);
    ball().SetFree();
    ball().lastTime = -100;
    ball().SetOwner(me);
    ASSERT_EQ(ball().ownerPlayer.get(), me);
    auto restarted = [&] {
      const Vec3 b = ball().transform().position();
      return c.flag ? GameManager::SharedObject()->*c.flag
                    : std::fabs(b.x + 48) < 0.5f && std::fabs(b.z) < 0.5f;
    };
    // He comes at the ball until he is all but on it.
    const double limit = engine().time().time + 4;
    while (!restarted() && engine().time().time < limit && runner->Step()) {
      const Vec3 to = ball().transform().position() - them->transform().position();
      const Vec3 flat{to.x, 0, to.z};
      if (ball().ownerPlayer && flat.Length() > 1.2f) {
        them->transform().setPosition(them->transform().position() +
                                      flat.Normalized() * (3 * engine().time().deltaTime));
      }
    }
    EXPECT_TRUE(restarted());
    EXPECT_EQ(ball().lastOwnerTag, c.offThem ? std::string("AIDefender") : std::string("Player"));
  }
}

}  // namespace
}  // namespace sevens::sim
