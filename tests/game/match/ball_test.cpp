/*
 * Checks who may take the ball and when, how it is carried, released, slowed and put back, and how
 * the camera distance follows its owner. The fixture builds a ground, a ball, four possible owners
 * and a camera; the tests move game time on, ask for the ball with SetOwner (forced) or
 * SetOwnerIfPossible (gentle), and read the owner back. Both requests are judged by the time since
 * lastTime, so a test must let enough game time pass before it asks.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/smooth_follow.h"
#include "game/control/player.h"
#include "game/match/ball_script.h"
#include "game/match/game_manager.h"
#include "tests/game/game_fixture.h"
#include "tests/game/pitch_fixture.h"

namespace sevens {
namespace {

class BallTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Engine::BuildScope build(*engine);
    const PitchBall pitchBall = AddGroundAndBall(*engine, {200, 1, 200}, "TheBall");
    GameObject* b = pitchBall.object;
    body = pitchBall.body;
    ball = pitchBall.script;
    b->AddComponent<BallvelocityScript>();
    // The tests pick owners by their place in this list: 0 and 1 are players, 2 is the computer's
    // striker and 3 is a keeper's hand.
    for (const char* tag : {"Player", "Player", "AIStriker", "Hand"}) {
      GameObject* o = engine->CreateObject(std::string(tag) + "Figure");
      o->setTag(tag);
      owners.push_back(o);
    }
    camera = engine->CreateObject("Main Camera")->AddComponent<SmoothFollow>();
  }

  // Plays frames until game time has moved on by `seconds`.
  void Advance(double seconds) {
    // This counts game time, not unscaled time, so it needs a running clock. The 1e-9 keeps a
    // rounding error in the summed frame times from adding one more frame.
    double end = engine->time().time + seconds;
    while (engine->time().time + 1e-9 < end) engine->Frame(1 / 60.0f);
  }

  Rigidbody* body = nullptr;
  BallScript* ball = nullptr;
  SmoothFollow* camera = nullptr;
  std::vector<GameObject*> owners;
};

TEST_F(BallTest, NamesItselfAndRemembersTheKickOffSpot) {
  Frames(1);
  EXPECT_EQ(ball->gameObject().name(), "Ball");
  EXPECT_EQ(ball->initialPosition, Vec3(0, 0.16f, 0));
  EXPECT_FALSE(ball->ownerPlayer);
}

TEST_F(BallTest, PossessionRules) {
  enum class Take { Gentle, Forced };
  const struct {
    const char* what;
    int holder;       // index into owners, -1 for a free ball
    double holderAt;  // seconds before the request at which the holder took it by force
    Take take;
    int asker;
    double sinceChange;  // seconds between the last change and the request
    int expectedOwner;
    bool isKickedAfter;
  } cases[] = {
      {"gentle take of a free ball after 1 s", -1, 0, Take::Gentle, 0, 1.1, 0, false},
      {"gentle take within 1 s is refused", -1, 0, Take::Gentle, 0, 0.9, -1, false},
      {"gentle take of an owned ball is refused", 2, 0, Take::Gentle, 0, 3, 2, false},
      {"forced take after 2 s takes from an owner", 2, 0, Take::Forced, 0, 2.1, 0, false},
      {"forced take at 1.5 s is refused", 2, 0, Take::Forced, 0, 1.5, 2, false},
      {"a hand never takes an owned ball", 2, 0, Take::Forced, 3, 5, 2, true},
      {"a hand takes a free ball", -1, 0, Take::Forced, 3, 2.5, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameManager::SharedObject()->IsGameReady = true;
    ball->ownerPlayer.reset();
    ball->lastTime = engine->time().time;
    if (c.holder >= 0) {
      // The holder takes the ball by force, which is refused until 2 s after lastTime, set to now
      // just above. That take restarts the timer, so sinceChange is then counted from it.
      Advance(2.1);
      ball->SetOwner(owners[c.holder]);
      ASSERT_EQ(ball->ownerPlayer.get(), owners[c.holder]);
    }
    Advance(c.sinceChange);
    // Raised just before the request, because even a request refused for being too early, or for
    // asking gently for an owned ball, lowers the flag. In this table only the hand that asks for
    // an owned ball leaves it up.
    ball->isKicked = true;
    if (c.take == Take::Gentle) {
      ball->SetOwnerIfPossible(owners[c.asker]);
    } else {
      ball->SetOwner(owners[c.asker]);
    }
    EXPECT_EQ(ball->ownerPlayer.get(), c.expectedOwner < 0 ? nullptr : owners[c.expectedOwner]);
    EXPECT_EQ(ball->isKicked, c.isKickedAfter);
  }
}

TEST_F(BallTest, GentleTakeNeverRefreshesTheTimerSoATackleCanFollowAtOnce) {
  GameManager::SharedObject()->IsGameReady = true;
  // 2.5 s is past both waits, 1 s for a gentle take and 2 s for a forced one. The forced take
  // below follows with no frame between, so it succeeds only if the gentle one left lastTime
  // alone.
  Advance(2.5);
  ball->SetOwnerIfPossible(owners[0]);
  ASSERT_EQ(ball->ownerPlayer.get(), owners[0]);
  EXPECT_TRUE(body->IsSleeping());
  ball->SetOwner(owners[2]);
  EXPECT_EQ(ball->ownerPlayer.get(), owners[2]);
  EXPECT_EQ(ball->lastOwnerTag, "AIStriker");
}

TEST_F(BallTest, TwoGentleRequestsInOneFrameGoToTheFirst) {
  GameManager::SharedObject()->IsGameReady = true;
  Advance(1.5);
  ball->SetOwnerIfPossible(owners[1]);
  // Refused because the ball now has an owner, not because of the timer, which a gentle take does
  // not restart.
  ball->SetOwnerIfPossible(owners[0]);
  EXPECT_EQ(ball->ownerPlayer.get(), owners[1]);
}

TEST_F(BallTest, CarriedAtTheOwnersFeetAndReleasedWhenPlayStops) {
  GameManager* record = GameManager::SharedObject();
  record->IsGameReady = true;
  Advance(1.5);
  owners[0]->transform().setPosition({4, 0, 2});
  // Turned by 90 degrees the owner faces along +x, and the ball is carried half a unit ahead: x is
  // 4 + 0.5 = 4.5 and z stays 2.
  owners[0]->transform().setEulerAngles({0, 90, 0});
  ball->SetOwnerIfPossible(owners[0]);
  Frames(1);
  Vec3 p = ball->transform().position();
  EXPECT_NEAR(p.x, 4.5f, 1e-3);
  EXPECT_NEAR(p.z, 2.0f, 1e-3);
  record->IsGameReady = false;
  Frames(1);
  EXPECT_FALSE(ball->ownerPlayer);
  EXPECT_EQ(ball->lastOwnerTag, "Player");

  // A keeper's hand keeps the ball through a stoppage, and holds it exactly.
  Advance(2.5);
  owners[3]->transform().setPosition({-50, 1, 0});
  ball->SetOwner(owners[3]);
  Frames(3);
  EXPECT_EQ(ball->ownerPlayer.get(), owners[3]);
  EXPECT_NEAR(Distance(ball->transform().position(), {-50, 1, 0}), 0, 1e-3);
}

TEST_F(BallTest, SpeedCapAndFloor) {
  Frames(1);
  body->setVelocity({30, 0, 0});
  Frames(1);
  EXPECT_NEAR(body->velocity().Length(), 20, 0.05);
  // Pushed through a floor that is not there, so nothing but the ball's own rule holds it.
  engine->Find("Ground")->SetActive(false);
  ball->transform().setPosition({0, -0.2f, 0});
  Frames(1);
  EXPECT_GE(ball->transform().position().y, 0.1f);
}

TEST_F(BallTest, ResetPutsTheBallOnTheSpotWithNoOneToBlame) {
  GameManager::SharedObject()->IsGameReady = true;
  Frames(1);
  Advance(2.5);
  ball->SetOwner(owners[0]);
  ball->isKicked = true;
  ball->SetFree();
  body->setVelocity({5, 0, 0});
  ball->transform().setPosition({30, 0.16f, 4});
  ball->PlaceOnInitialPositon();
  EXPECT_EQ(ball->lastOwnerTag, "");
  EXPECT_FALSE(ball->isKicked);
  EXPECT_NEAR(Distance(ball->transform().position(), ball->initialPosition), 0, 1e-4);
  EXPECT_NEAR(body->velocity().Length(), 0, 1e-4);
  // The timer starts again at the reset, so the waits before the next take are counted from here.
  EXPECT_NEAR(ball->lastTime, engine->time().time, 1e-9);
}

TEST_F(BallTest, CameraDistanceFollowsWhoHasTheBall) {
  GameManager::SharedObject()->IsGameReady = true;
  auto* distance = &engine->Find("Ball")->GetComponent<BallvelocityScript>()->camDistance;
  Frames(1);
  // A slow free ball draws the camera in to 20.
  Advance(3);
  EXPECT_NEAR(*distance, 20, 7.0 / 60 + 1e-3);
  // The user carrying it: in to 15.
  ball->SetOwnerIfPossible(owners[0]);
  Advance(1);
  EXPECT_NEAR(*distance, 15, 7.0 / 60 + 1e-3);
  EXPECT_EQ(camera->distance, *distance);
  // The computer carrying it: out to 20.
  Advance(2.1);
  ball->SetOwner(owners[2]);
  Advance(1);
  EXPECT_NEAR(*distance, 20, 7.0 / 60 + 1e-3);
  // A fast free ball: out to 30.
  ball->SetFree();
  Frames(1);
  body->setVelocity({15, 0, 0});
  Advance(0.5);
  // Half a second is too short to reach 30. Starting near 20, at the 7 units a second the
  // tolerances above allow for, the distance gets to about 23.5, so passing 22 shows it is moving
  // out.
  EXPECT_GT(*distance, 22);
}

}  // namespace
}  // namespace sevens
