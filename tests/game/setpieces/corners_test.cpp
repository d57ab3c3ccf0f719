/*
 * Plays corner kicks through whole frames of a small match world and checks the hand-over from
 * open play, the run-up, the kick and the return to open play. A test raises the corner flag with
 * CallCorner, lets a few frames pass so that the set-piece handlers replace the open-play
 * components, then feeds in touches or stick positions. The fall of the corner flag marks the
 * kick, so tests that measure the ball stop on that frame. Tests that loop over cases rebuild the
 * world with Fresh, because a played corner leaves flags, ball and handlers changed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/ui/gui.h"
#include "game/match/pause_controller.h"
#include "tests/game/setpieces/set_piece_world.h"

namespace sevens {
namespace {

class CornerTest : public SetPieceWorld {
 protected:
  PCornerKickHandler& UserHandler(int i) { return Handler<PCornerKickHandler>(users[i]); }
  OCornerKickHandler& ComputerHandler(int i) { return Handler<OCornerKickHandler>(midfielders[i]); }
  const GuiRect& Button() { return UserHandler(0).passButtonRect; }
  // The user's corner with every handler in place and the taker on its spot.
  void UserCornerUnderWay(float spotZ = 37.3f) {
    CallCorner(/*forUser=*/true, spotZ);
    Frames(3);
    // A fatal assertion in a helper returns from the helper alone; the calling test goes on after
    // the failure.
    ASSERT_TRUE(UserHandler(0).enabled());
  }
  // A kicked ball leaves at 17.6 and one waiting on the spot is nearly still, so 1 separates the
  // two with room to spare.
  bool AnyTouchPlayedOut() const { return body->velocity().Length() > 1; }
};

TEST_F(CornerTest, TheHandOverPutsTheTakerBesideTheSpotAndTheOthersAtTheirs) {
  const struct {
    bool forUser;
    float spotZ;
    Vec3 taker;
  } cases[] = {
      {true, 37.3f, {55, 0, 39}},
      {true, -37.3f, {55, 0, -39}},
      {false, -37.3f, {-55, 0, -39}},
      {false, 37.3f, {-55, 0, 39}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.forUser ? "user's" : "computer's") << " corner at z " << c.spotZ);
    Fresh();
    CallCorner(c.forUser, c.spotZ);
    Frames(3);
    for (GameObject* u : users) {
      EXPECT_FALSE(u->GetComponent<Player>()->enabled());
      EXPECT_TRUE(u->GetComponent<PCornerKickHandler>()->enabled());
    }
    for (GameObject* m : midfielders) {
      EXPECT_FALSE(m->GetComponent<AI_MidfielderScript>()->enabled());
      EXPECT_TRUE(m->GetComponent<OCornerKickHandler>()->enabled());
    }
    // The offsets below are added to this x with the same sign at both ends: the first user spot
    // is 55 + 8 = 63 for the user's corner and -55 + 8 = -47 for the computer's.
    const float fx = c.forUser ? 55.0f : -55.0f;
    GameObject* taker = c.forUser ? users[0] : midfielders[0];
    const Vec3 at = taker->transform().position();
    EXPECT_NEAR(at.x, c.taker.x, 0.1f);
    EXPECT_NEAR(at.z, c.taker.z, 0.1f);
    // player2 ... player4 of both sides stand at their spots near the corner.
    const Vec3 userSpots[] = {{fx + 8, 0, -2}, {fx + 10, 0, 2}, {fx + 5, 0, 0}};
    // The computer's players stand 3 further along x than their user counterparts, whichever side
    // takes the corner.
    const Vec3 computerSpots[] = {{fx + 11, 0, -2}, {fx + 13, 0, 2}, {fx + 8, 0, 0}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(users[i + 1]->transform().position(), userSpots[i]);
      EXPECT_EQ(midfielders[i + 1]->transform().position(), computerSpots[i]);
    }
    EXPECT_FALSE(mainCamera->activeSelf());
    ASSERT_TRUE(cornerCamera->activeSelf());
    EXPECT_EQ(cornerCamera->GetComponent<SmoothFollow>()->target, taker);
  }
}

// Where the finger goes down decides whether there is a kick; where it comes up does not. The
// middle row holds that rule, as the finger slides off the button before it lifts.
TEST_F(CornerTest, TheKickButtonKicksWhenTheFingerThatPressedItLeavesTheScreen) {
  enum class Where { Inside, Outside };
  const struct {
    const char* what;
    Where press;
    Where release;
    bool kicks;
  } cases[] = {
      {"press and release on the button", Where::Inside, Where::Inside, true},
      {"press on the button, release outside it", Where::Inside, Where::Outside, true},
      {"press and release outside the button", Where::Outside, Where::Outside, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    UserCornerUnderWay();
    // Taken after Fresh, since Button() returns a reference into a handler of the current world.
    const GuiRect rect = Button();
    auto point = [&](Where w) { return w == Where::Inside ? Inside(rect) : Outside(rect); };
    Touch(TouchPhase::Began, point(c.press));
    Frames(1);
    EXPECT_EQ(UserHandler(0).passButtonPressed, c.press == Where::Inside);
    Touch(TouchPhase::Moved, point(c.release));
    Frames(1);
    Touch(TouchPhase::Ended, point(c.release));
    Frames(1);
    EXPECT_EQ(UserHandler(0).throwing, c.kicks);
    // The pressed state is cleared by the release in all three rows, also when the finger ended
    // outside the button.
    EXPECT_FALSE(UserHandler(0).passButtonPressed);
    EXPECT_EQ(users[0]->GetComponent<Animation>()->IsPlaying("saque_esquina"), c.kicks);

    // 0.95 s of run-up, then the kick and play on.
    Advance(0.9);
    // The two advances straddle the end of the run-up: 0.9 s falls about three frames short of
    // 0.95 s and 1.0 s lies about three frames past it. A kick that came early fails here, a late
    // one fails below.
    EXPECT_TRUE(record->PlayerGotCornerKick);
    EXPECT_FALSE(AnyTouchPlayedOut());
    Advance(0.1);
    // Without a kick the corner stays pending, so the flag must still be up.
    EXPECT_EQ(record->PlayerGotCornerKick, !c.kicks);
    EXPECT_EQ(record->IsGameReady, true);
    EXPECT_EQ(AnyTouchPlayedOut(), c.kicks);
  }
}

TEST_F(CornerTest, TheBallLeavesAlongTheTakersFacingRaisedByTwentyDegrees) {
  UserCornerUnderWay();
  // SetUp leaves this true, so it is lowered here to make the last check show that the kick raises
  // it.
  record->IsGameReady = false;
  Touch(TouchPhase::Began, Inside(Button()));
  Frames(1);
  Touch(TouchPhase::Ended, Inside(Button()));
  // Stops on the frame the flag falls, before the ball's drag of 0.76 has had further frames to
  // eat into the speed checked below. The limit of 1.2 s leaves a quarter of a second beyond the
  // run-up.
  ASSERT_TRUE(PlayUntil([&] { return !record->PlayerGotCornerKick; }, 1.2));
  const Vec3 facing = users[0]->transform().forward();
  const Vec3 v = body->velocity();
  // The impulse of 2200 on a ball of mass 125.
  EXPECT_NEAR(v.Length(), 2200.0f / 125, 0.05f);
  const float level = std::sqrt(v.x * v.x + v.z * v.z);
  const float facingLevel = std::sqrt(facing.x * facing.x + facing.z * facing.z);
  // The taker may itself look slightly up or down, so the 20 degrees are measured from its own
  // pitch. With a level facing, 17.6 splits into about 6.0 upwards and 16.5 along the ground.
  const float facingPitch = std::atan2(facing.y, facingLevel) * kRad2Deg;
  EXPECT_NEAR(std::atan2(v.y, level) * kRad2Deg, facingPitch + 20, 0.1f);
  // Dividing by the level lengths compares the headings on the ground alone, free of the raise and
  // the speed.
  EXPECT_NEAR(v.x / level, facing.x / facingLevel, 1e-3f);
  EXPECT_NEAR(v.z / level, facing.z / facingLevel, 1e-3f);
  EXPECT_TRUE(record->IsGameReady);
}

TEST_F(CornerTest, ASecondReleaseDuringTheRunUpDoesNotKickAgain) {
  UserCornerUnderWay();
  // Both presses take four frames together, about 0.07 s, so the second release falls well inside
  // the 0.95 s run-up started by the first.
  for (int press = 0; press < 2; ++press) {
    Touch(TouchPhase::Began, Inside(Button()));
    Frames(1);
    Touch(TouchPhase::Ended, Inside(Button()));
    Frames(1);
  }
  ASSERT_TRUE(PlayUntil([&] { return !record->PlayerGotCornerKick; }, 1.2));
  // A second kick would speed the ball up again; left alone it only slows down.
  auto along = [&] { return std::hypot(body->velocity().x, body->velocity().z); };
  float fastest = along();
  const float kicked = fastest;
  // The releases are two frames apart, so a kick owed to the second would come about two frames
  // after the first; 30 frames cover that many times over.
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    fastest = std::max(fastest, along());
  }
  EXPECT_NEAR(fastest, kicked, 1e-3f);
}

// The taker's spot at z 39 is 1.7 from the ball at z 37.3, and walking round the ball keeps that
// radius. The straight distance from the spot can therefore grow to at most about 3.4, and the
// taker is put back once it passes 3.
TEST_F(CornerTest, HoldingTheStickWalksTheTakerRoundTheBallUntilItIsPutBack) {
  for (float x : {1.0f, -1.0f}) {
    SCOPED_TRACE(x);
    Fresh();
    UserCornerUnderWay();
    const Vec3 spot{55, 0, 39};
    const Vec3 ballAt = ball->transform().position();
    stick->position = {x, 0};
    float furthest = 0;
    // Negative until the jump back has been seen, which is also what ends the loop.
    double snappedAt = -1;
    const double start = engine->time().time;
    float before = 0;
    while (engine->time().time - start < 4 && snappedAt < 0) {
      Frames(1);
      const float d = Distance(users[0]->transform().position(), spot);
      // Walking changes the distance by a few hundredths a frame, so a drop of more than 1 within
      // one frame can only be the jump back to the spot.
      if (d + 1 < before) snappedAt = engine->time().time - start;
      furthest = std::max(furthest, d);
      before = d;
      // It walks round the ball, turning the kick with it.
      EXPECT_NEAR(Distance(users[0]->transform().position(), ballAt), 1.7f, 0.15f);
    }
    EXPECT_GT(snappedAt, 0) << "never put back within 4 s";
    EXPECT_GT(furthest, 3.0f);
    // The limit may be overrun by the one step that crosses it, taken here as at most 2 units a
    // second for a frame of 1/60 s.
    EXPECT_LT(furthest, 3.0f + 2.0f / 60);
    // The loop ended on the frame of the jump, so this reads where the taker landed before the
    // held stick moves it on.
    EXPECT_LT(Distance(users[0]->transform().position(), spot), 0.05f);
    stick->position = {};
  }
}

TEST_F(CornerTest, TheStickTurnsTheKickToEitherSide) {
  float facingX[2];
  // Index 0 holds the stick to the right, index 1 to the left.
  for (int i = 0; i < 2; ++i) {
    Fresh();
    UserCornerUnderWay();
    stick->position = {i == 0 ? 1.0f : -1.0f, 0};
    Advance(1);
    facingX[i] = users[0]->transform().forward().x;
  }
  // At the north-east corner the taker faces -z: the stick to the right walks it into the pitch
  // (towards -x), so the kick turns out towards +x, and to the left the other way.
  EXPECT_GT(facingX[0], 0.3f);
  // A sideways part of 0.3 means a turn of more than 17 degrees away from straight along -z.
  EXPECT_LT(facingX[1], -0.3f);
}

TEST_F(CornerTest, TheComputersCornerIsKickedAtOnceWhateverTheUserDoes) {
  CallCorner(/*forUser=*/false, -37.3f);
  // The user pushes the stick and taps the kick button's place all the while.
  stick->position = {1, 0};
  double takenOverAt = -1;
  for (int frame = 0; frame < 120 && CornerPending(); ++frame) {
    // Even frames press and odd frames release, which makes a full tap every two frames.
    Touch(frame % 2 ? TouchPhase::Ended : TouchPhase::Began, Inside(Button()));
    Frames(1);
    // Keeps the first frame on which the run-up is seen; later frames must not overwrite it.
    if (takenOverAt < 0 && ComputerHandler(0).throwing) takenOverAt = engine->time().time;
  }
  ASSERT_GT(takenOverAt, 0);
  EXPECT_FALSE(CornerPending());
  const double kickedAfter = engine->time().time - takenOverAt;
  // The kick falls on the first frame at or after 0.95 s, so it may come up to a frame late but
  // not early; the small margins absorb rounding.
  EXPECT_GE(kickedAfter, 0.95 - 1e-6);
  EXPECT_LT(kickedAfter, 0.95 + 1.5 / 60);
  EXPECT_FALSE(UserHandler(0).throwing);

  // Towards one of its three team-mates beside the goal: the taker faces it as it kicks.
  const Vec3 v = body->velocity();
  const Vec3 from = midfielders[0]->transform().position();
  int receivers = 0;
  for (int i = 1; i < 4; ++i) {
    const Vec3 to = midfielders[i]->transform().position() - from;
    // Height is left out because the kick is raised. A cosine above 0.99999 means within about a
    // quarter of a degree, tight enough that exactly one team-mate should match.
    const float cosine =
        (v.x * to.x + v.z * to.z) / (std::hypot(v.x, v.z) * std::hypot(to.x, to.z));
    if (cosine > 0.99999f) ++receivers;
  }
  EXPECT_EQ(receivers, 1);
}

TEST_F(CornerTest, OpenPlayComesBackTheFrameAfterTheKick) {
  for (bool forUser : {true, false}) {
    SCOPED_TRACE(forUser ? "user's corner" : "computer's corner");
    Fresh();
    CallCorner(forUser, 37.3f);
    Frames(3);
    // The computer's taker starts its run-up unaided; the user's needs a press.
    if (forUser) {
      Touch(TouchPhase::Began, Inside(Button()));
      Frames(1);
      Touch(TouchPhase::Ended, Outside(Button()));
    }
    ASSERT_TRUE(PlayUntil([&] { return !CornerPending(); }, 2));
    // The frame of the kick still belongs to the corner.
    EXPECT_TRUE(UserHandler(0).enabled());
    EXPECT_TRUE(ComputerHandler(0).enabled());
    EXPECT_TRUE(cornerCamera->activeSelf());

    // The handlers give way one frame after the flag falls, and the run-up flags, the camera and
    // its target must be reset by then so that a later corner starts fresh.
    Frames(1);
    for (GameObject* u : users) {
      EXPECT_TRUE(u->GetComponent<Player>()->enabled());
      EXPECT_FALSE(u->GetComponent<PCornerKickHandler>()->enabled());
      EXPECT_FALSE(u->GetComponent<PCornerKickHandler>()->throwing);
    }
    for (GameObject* m : midfielders) {
      EXPECT_TRUE(m->GetComponent<AI_MidfielderScript>()->enabled());
      EXPECT_FALSE(m->GetComponent<OCornerKickHandler>()->enabled());
      EXPECT_FALSE(m->GetComponent<OCornerKickHandler>()->throwing);
    }
    EXPECT_TRUE(mainCamera->activeSelf());
    EXPECT_FALSE(cornerCamera->activeSelf());
    EXPECT_FALSE(cornerCamera->GetComponent<SmoothFollow>()->target);
  }
}

TEST_F(CornerTest, WithControlsOffOnlyTheComputerTakesItsCorner) {
  const struct {
    bool forUser;
    bool taken;
  } cases[] = {{true, false}, {false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.forUser ? "user's corner" : "computer's corner");
    Fresh();
    CallCorner(c.forUser, 37.3f);
    Frames(3);
    Player::noControls = true;
    Touch(TouchPhase::Began, Inside(Button()));
    Frames(1);
    Touch(TouchPhase::Ended, Inside(Button()));
    // More than twice the run-up, so a kick that had been started would have shown by now.
    Advance(2);
    EXPECT_EQ(CornerPending(), !c.taken);
    EXPECT_TRUE(users[0]->GetComponent<Animation>()->IsPlaying("reposo"));
  }
}

TEST_F(CornerTest, TheButtonIsShownToTheTakerOfTheUsersCornerUnlessPaused) {
  auto buttons = [&] {
    std::vector<std::string> drawn;
    // Other kinds of drawing are passed over; each texture found must also lie exactly on the
    // touch area.
    for (const GuiDrawCommand& d : Gui::Of(*engine).drawList()) {
      if (d.kind == GuiDrawCommand::Kind::Texture) {
        EXPECT_EQ(d.rect, Button());
        drawn.push_back(d.texture);
      }
    }
    return drawn;
  };
  // The user's handlers are enabled during the computer's corner too, so being enabled is not
  // enough to show the button.
  CallCorner(/*forUser=*/false, 37.3f);
  Frames(3);
  EXPECT_TRUE(buttons().empty());

  Fresh();
  UserCornerUnderWay();
  EXPECT_EQ(buttons(), std::vector<std::string>{"ui/button_corner"});
  Touch(TouchPhase::Began, Inside(Button()));
  Frames(1);
  EXPECT_EQ(buttons(), std::vector<std::string>{"ui/button_corner_pressed"});
  PauseController::isPaused = true;
  Frames(1);
  EXPECT_TRUE(buttons().empty());
}

TEST_F(CornerTest, TheButtonSitsRightOfTheActionButtonsAtAnyScreenSize) {
  // Sizes follow the screen height alone, in units of height / 64: the button is 11 units wide,
  // its left edge 15 from the right and its top 28 from the bottom. At 800 x 640 a unit is 10,
  // giving 800 - 150 = 650, 640 - 280 = 360 and 110.
  const struct {
    int width, height;
    GuiRect rect;
  } cases[] = {
      {1280, 720, {1280 - 168.75f, 720 - 168.75f - 146.25f, 123.75f, 123.75f}},
      {800, 640, {650, 360, 110, 110}},
  };
  for (const auto& c : cases) {
    Fresh();
    input().SetScreenSize(c.width, c.height);
    // SetUp has already run frames at the former size, so frames must pass at the new one before
    // the rect is read.
    Frames(1);
    UserCornerUnderWay();
    const GuiRect r = Button();
    EXPECT_NEAR(r.x, c.rect.x, 1e-3f);
    EXPECT_NEAR(r.y, c.rect.y, 1e-3f);
    EXPECT_NEAR(r.width, c.rect.width, 1e-3f);
    EXPECT_NEAR(r.height, c.rect.height, 1e-3f);
  }
}

}  // namespace
}  // namespace sevens
