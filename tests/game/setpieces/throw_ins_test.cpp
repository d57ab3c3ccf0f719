/*
 * Plays throw-ins through whole frames of the match world and checks who throws, when, in which
 * direction and what is restored afterwards. CallThrowIn raises the flag and places the ball just
 * outside the line; the thrower then takes the ball in hand, turns with the stick or towards a
 * team-mate, and lets go 0.56 s after the throw starts. The fall of the flag marks the release,
 * and open play returns on the next frame. Directions are compared on the ground plane, from the
 * point of the throw-in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/ui/gui.h"
#include "tests/game/setpieces/set_piece_world.h"

namespace sevens {
namespace {

class ThrowInTest : public SetPieceWorld {
 protected:
  PlayerFoulHandler& UserHandler(int i) { return Handler<PlayerFoulHandler>(users[i]); }
  OpponentFoulHandler& ComputerHandler(int i) {
    return Handler<OpponentFoulHandler>(midfielders[i]);
  }
  const GuiRect& Button() { return UserHandler(0).passButtonRect; }
  // The ball is owned by the hand object and not by the player, so ownership checks must compare
  // with this.
  GameObject* Hand(GameObject* player) {
    return &player->transform().Find("LeftHand")->gameObject();
  }
  float Yaw(GameObject* o) { return o->transform().eulerAngles().y; }
  // The press and the release each get a frame of their own, so the call moves the game on by two
  // frames.
  void PressAndRelease() {
    Touch(TouchPhase::Began, Inside(Button()));
    Frames(1);
    Touch(TouchPhase::Ended, Inside(Button()));
    Frames(1);
  }
  // The user's throw-in, up to the frame on which the thrower takes its place with the ball in
  // hand; returns the game time of that frame.
  double UserThrowInUnderWay(Vec3 point = {10, 0, 37.5f}) {
    CallThrowIn(/*forUser=*/true, point);
    // An ASSERT cannot be used here, since it returns without a value and this function returns
    // the time.
    EXPECT_TRUE(PlayUntil([&] { return ball->ownerPlayer == Hand(users[0]); }, 0.5));
    return engine->time().time;
  }
  // The direction of the ball's flight on the ground.
  Vec3 Flight() const {
    const Vec3 v = body->velocity();
    return Vec3{v.x, 0, v.z}.Normalized();
  }
  // Whether the ball flies from `from` straight at `to`, on the ground.
  bool TowardsFrom(Vec3 from, Vec3 to) const {
    // Both directions are flattened and of unit length, so the dot product is the cosine of the
    // angle between them; 0.9999 allows about 0.8 degrees.
    const Vec3 d = to - from;
    return Dot(Flight(), Vec3{d.x, 0, d.z}.Normalized()) > 0.9999f;
  }
  // Where the computer's midfielders stand now.
  std::vector<Vec3> Standing() const {
    // Copies the positions, so the result still tells where the players stood after they have
    // walked on.
    std::vector<Vec3> at;
    for (GameObject* m : midfielders) at.push_back(m->transform().position());
    return at;
  }
};

TEST_F(ThrowInTest, TheThrowerTakesTheBallInHandOnTheLineAndTheOthersTakeTheirSpots) {
  const struct {
    bool forUser;
    Vec3 point;
  } cases[] = {
      {true, {10, 0, 37.5f}},
      {true, {-20, 0, -37.5f}},
      {false, {30, 0, 37.5f}},
      {false, {-5, 0, -37.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.forUser ? "user's" : "computer's") << " throw-in at z " << c.point.z);
    Fresh();
    CallThrowIn(c.forUser, c.point);
    Frames(3);
    for (GameObject* u : users) {
      EXPECT_FALSE(u->GetComponent<Player>()->enabled());
      EXPECT_TRUE(u->GetComponent<PlayerFoulHandler>()->enabled());
    }
    for (GameObject* m : midfielders) {
      EXPECT_FALSE(m->GetComponent<AI_MidfielderScript>()->enabled());
      EXPECT_TRUE(m->GetComponent<OpponentFoulHandler>()->enabled());
    }
    GameObject* thrower = c.forUser ? users[0] : midfielders[0];
    EXPECT_EQ(ball->ownerPlayer, Hand(thrower));
    EXPECT_LT(Distance(thrower->transform().position(), c.point), 1e-3f);
    // Owning the ball is not enough: it must also have been moved to the hand.
    EXPECT_LT(Distance(ball->transform().position(), Hand(thrower)->transform().position()), 1e-3f);
    // The user's thrower holds the first frame of the throw until it throws; the computer's
    // throws at once.
    const AnimationState* clip = thrower->GetComponent<Animation>()->state("saque_banda");
    EXPECT_TRUE(clip->enabled());
    if (c.forUser) {
      EXPECT_EQ(clip->normalizedTime(), 0);
    }

    const float x = c.point.x, z = c.point.z;
    // Measures from the touchline into the pitch on either side: in(10) is 27.5 for z 37.5 and
    // -27.5 for z -37.5.
    auto in = [&](float d) { return z < 0 ? z + d : z - d; };
    // The first row is for the user's throw-in, the second for the computer's. The throwing side
    // spreads evenly around x, while the other side stands at x - 3, x + 5 and x - 5.
    const Vec3 userSpots[2][3] = {{{x, 0, in(10)}, {x + 8, 0, in(8)}, {x - 8, 0, in(8)}},
                                  {{x - 3, 0, in(8)}, {x + 5, 0, in(8)}, {x - 5, 0, in(8)}}};
    const Vec3 computerSpots[2][3] = {{{x - 3, 0, in(4)}, {x + 5, 0, in(4)}, {x - 5, 0, in(4)}},
                                      {{x, 0, in(6)}, {x + 6, 0, in(4)}, {x - 6, 0, in(4)}}};
    const int column = c.forUser ? 0 : 1;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(users[i + 1]->transform().position(), userSpots[column][i]);
      EXPECT_EQ(midfielders[i + 1]->transform().position(), computerSpots[column][i]);
    }
    // The side that does not throw keeps its player1 where it was.
    GameObject* idle = c.forUser ? midfielders[0] : users[0];
    // The nearest pairing starts about 28 from the throw-in, from (-10, -10) to (-5, -37.5), so 5
    // leaves room for some movement before the hand-over.
    EXPECT_GT(Distance(idle->transform().position(), c.point), 5);
  }
}

TEST_F(ThrowInTest, LeftAloneTheThrowerThrowsAfterFiveSecondsAlongItsFacing) {
  const double placedAt = UserThrowInUnderWay();
  ASSERT_TRUE(PlayUntil([&] { return UserHandler(0).throwing; }, 6));
  const double startedAfter = engine->time().time - placedAt;
  // The wait may end up to a frame late, never early; 1e-6 is for rounding.
  EXPECT_GT(startedAfter, 5 - 1e-6);
  EXPECT_LT(startedAfter, 5 + 1.5 / 60);
  // The stick turns the thrower while the throw is under way: the ball leaves along the
  // facing of the moment it is let go.
  stick->position = {1, 0};
  ASSERT_TRUE(PlayUntil([&] { return !ThrowInPending(); }, 1));
  // Subtracting both spans leaves the time from the start of the throw to the release.
  const double releasedAfter = engine->time().time - placedAt - startedAfter;
  EXPECT_NEAR(releasedAfter, 0.56, 1.5 / 60);
  EXPECT_FALSE(ball->ownerPlayer);
  const Vec3 facing = users[0]->transform().forward();
  // Compares the whole vector, so speed and height are checked along with the heading.
  EXPECT_LT(Distance(body->velocity(), facing * 15), 1e-3f);
  // Yaw 180 looks along -z, into the pitch from this line. At 40 degrees a second the 0.56 s of
  // the throw add about 22 degrees, which a direction fixed at the start of the throw would lack.
  EXPECT_GT(Yaw(users[0]) - 180, 20);
}

TEST_F(ThrowInTest, TwoPressesWithinTheThrowThrowOnce) {
  UserThrowInUnderWay();
  PressAndRelease();
  const double firstAt = engine->time().time;
  PressAndRelease();
  ASSERT_TRUE(PlayUntil([&] { return !ThrowInPending(); }, 1));
  // The clock was read after the release had been played, so the tolerance is a frame wider than
  // in the test above.
  EXPECT_NEAR(engine->time().time - firstAt, 0.56, 2.5 / 60);
  // Let go once: the second press started no second throw.
  const double releasedAt = ball->lastTime;
  // A second throw would have begun two frames after the first and been let go well within 0.6 s,
  // changing lastTime.
  Advance(0.6);
  EXPECT_EQ(ball->lastTime, releasedAt);
}

TEST_F(ThrowInTest, TheStickTurnsTheThrowerWithinASectorFacingThePitch) {
  const struct {
    const char* what;
    float z;
    float stick;
    float limit;  // the signed yaw where the turn stops
  } cases[] = {
      {"z >= 0, stick left, up the pitch", 37.5f, -1, 120},
      {"z >= 0, stick right, back down the pitch", 37.5f, 1, 230},
      {"z < 0, stick right, up the pitch", -37.5f, 1, 60},
      {"z < 0, stick left, back down the pitch", -37.5f, -1, -50},
  };
  // The thrower turns 40 degrees a second, so one frame moves it by about 0.67 degrees.
  const float step = 40.0f / 60;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // On the halfway line the thrower starts square to the touchline.
    UserThrowInUnderWay({0, 0, c.z});
    stick->position = {c.stick, 0};
    // Time for 120 degrees of turning, twice the 60 needed to reach the furthest limit from the
    // square start.
    Advance(3);
    const float yaw = Yaw(users[0]);
    // At z < 0 the thrower starts at yaw 0, and a turn to the left wraps round: 310 becomes -50.
    // At z >= 0 it starts at 180, far from the wrap.
    const float signedYaw = c.z < 0 ? DeltaAngle(0, yaw) : yaw;
    // The turn stops once the limit is reached or passed, so it may overshoot by less than one
    // step. Turning left towards 120 ends between 119.33 and 120.
    if (c.stick < 0) {
      EXPECT_LE(signedYaw, c.limit);
      EXPECT_GT(signedYaw, c.limit - step - 1e-3f);
    } else {
      EXPECT_GE(signedYaw, c.limit);
      EXPECT_LT(signedYaw, c.limit + step + 1e-3f);
    }
    // ... and stays there.
    Advance(1);
    EXPECT_NEAR(Yaw(users[0]), yaw, 1e-3f);
    // Inside the sector the ball goes into the pitch.
    EXPECT_LT(users[0]->transform().forward().z * c.z, 0);
  }
}

// A deflection of 0.2 is ignored while 0.25 turns at the full 40 degrees a second: the stick works
// as a switch, and its deflection does not scale the speed.
TEST_F(ThrowInTest, AStickInsideItsDeadZoneDoesNotTurnTheThrower) {
  UserThrowInUnderWay({0, 0, 37.5f});
  const float yaw = Yaw(users[0]);
  stick->position = {0.2f, 0};
  Advance(1);
  EXPECT_NEAR(Yaw(users[0]), yaw, 1e-3f);
  stick->position = {0.25f, 0};
  Advance(1);
  // From 180 this ends near 220, short of the stop at 230, so the sector does not cut the turn.
  EXPECT_NEAR(Yaw(users[0]), yaw + 40, 1);
}

TEST_F(ThrowInTest, TheComputerThrowsToATeamMateAtOnce) {
  const Vec3 point{20, 0, -37.5f};
  CallThrowIn(/*forUser=*/false, point);
  // Read before a frame is played, because the hand-over moves the team-mates and the thrower aims
  // at their earlier places.
  const std::vector<Vec3> standing = Standing();
  double startedAt = -1;
  ASSERT_TRUE(PlayUntil(
      [&] {
        // The condition also notes the first frame of the throw, as both moments have to be caught
        // in one run.
        if (startedAt < 0 && ComputerHandler(0).throwing) startedAt = engine->time().time;
        return !ThrowInPending();
      },
      2));
  ASSERT_GT(startedAt, 0);
  EXPECT_NEAR(engine->time().time - startedAt, 0.56, 1.5 / 60);
  EXPECT_NEAR(body->velocity().Length(), 15, 1e-3f);

  // At one of the three team-mates, where it stood as the throw began: the thrower turns to it
  // once, on the frame it takes its place, before the team-mates have walked to their spots.
  int receivers = 0;
  for (int i = 1; i < 4; ++i) receivers += TowardsFrom(point, standing[i]);
  // Exactly one, so a throw between two team-mates fails, and so does a layout where two lie in
  // one line.
  EXPECT_EQ(receivers, 1);

  Frames(1);
  for (GameObject* m : midfielders) {
    EXPECT_TRUE(m->GetComponent<AI_MidfielderScript>()->enabled());
    EXPECT_FALSE(m->GetComponent<OpponentFoulHandler>()->enabled());
  }
  for (GameObject* u : users) EXPECT_TRUE(u->GetComponent<Player>()->enabled());
}

TEST_F(ThrowInTest, TheReceiverOfTheComputersThrowIsDrawnAtRandom) {
  std::set<int> receivers;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    Fresh();
    // Seeded after Fresh and before the flag goes up, so each seed fixes the draw of its own
    // world. With fixed seeds the outcome is the same on each run.
    engine->random().Seed(seed);
    const Vec3 point{0, 0, 37.5f};
    CallThrowIn(/*forUser=*/false, point);
    const std::vector<Vec3> standing = Standing();
    ASSERT_TRUE(PlayUntil([&] { return !ThrowInPending(); }, 2));
    for (int i = 1; i < 4; ++i) {
      if (TowardsFrom(point, standing[i])) receivers.insert(i);
    }
  }
  // Twelve draws must reach all three receivers and leave none out.
  EXPECT_EQ(receivers, (std::set<int>{1, 2, 3}));
}

// The controls are switched off either before the thrower takes its place or while it holds the
// ball; both must stop the user's throw and neither the computer's.
TEST_F(ThrowInTest, WithControlsOffTheUsersThrowInWaitsAndTheComputersIsTaken) {
  const struct {
    const char* what;
    bool forUser;
    bool controlsOffFirst;
    bool taken;
  } cases[] = {
      {"user's throw-in, controls off before it", true, true, false},
      {"user's throw-in, controls off during it", true, false, false},
      {"computer's throw-in, controls off before it", false, true, true},
      {"computer's throw-in, controls off during it", false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    if (c.controlsOffFirst) Player::noControls = true;
    CallThrowIn(c.forUser, {5, 0, 37.5f});
    Frames(2);
    Player::noControls = true;
    PressAndRelease();
    // Longer than the 5 s wait plus the 0.56 s throw, so this also shows that the user's automatic
    // throw is held back.
    Advance(7);
    EXPECT_EQ(ThrowInPending(), !c.taken);
    for (GameObject* u : users) {
      EXPECT_TRUE(u->GetComponent<Animation>()->IsPlaying("reposo"));
    }
  }
}

TEST_F(ThrowInTest, TheWallsAreUpWhenTheThrowInEnds) {
  GameObject* walls[] = {engine->Find("FoulWallNorth"), engine->Find("FoulWallSouth")};
  for (GameObject* w : walls) {
    ASSERT_TRUE(w);
    // Lowered by the test itself, so finding them up at the end proves that the throw-in raised
    // them.
    w->SetActive(false);
  }
  UserThrowInUnderWay();
  PressAndRelease();
  ASSERT_TRUE(PlayUntil([&] { return !ThrowInPending(); }, 1));
  Frames(1);
  for (GameObject* w : walls) EXPECT_TRUE(w->activeSelf());
  EXPECT_TRUE(users[0]->GetComponent<Player>()->enabled());
  EXPECT_FALSE(UserHandler(0).throwing);
}

TEST_F(ThrowInTest, TheButtonIsShownToTheUsersThrowerUnlessPaused) {
  auto drawn = [&] {
    std::vector<std::string> textures;
    for (const GuiDrawCommand& d : Gui::Of(*engine).drawList()) {
      if (d.kind == GuiDrawCommand::Kind::Texture) textures.push_back(d.texture);
    }
    return textures;
  };
  CallThrowIn(/*forUser=*/false, {0, 0, 37.5f});
  Frames(3);
  // The user's handlers are on at this point, yet the button belongs to the user's own throw-in.
  EXPECT_TRUE(drawn().empty());

  Fresh();
  UserThrowInUnderWay();
  EXPECT_EQ(drawn(), std::vector<std::string>{"ui/button_throw"});
  Touch(TouchPhase::Began, Inside(Button()));
  Frames(1);
  EXPECT_EQ(drawn(), std::vector<std::string>{"ui/button_throw_pressed"});
}

}  // namespace
}  // namespace sevens
