#include "game/scenes/user_team.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/screen_texture.h"
#include "game/control/joystick.h"
#include "game/control/player.h"
#include "game/control/player_position.h"
#include "game/match/ball_script.h"
#include "game/match/game_manager.h"
#include "game/match/game_ui_handler.h"
#include "game/match/pause_controller.h"
#include "tests/game/game_fixture.h"
#include "tests/game/pitch_fixture.h"

namespace sevens {
namespace {

// The user's team as the match scene builds it, on a bare pitch, before a kick-off.
class UserTeamTest : public GameFixture {
 protected:
  // Each row of a table builds on an engine of its own: nothing of the previous row's is kept.
  void Build() {
    parts = MatchSceneParts{};
    record = GameManager::SharedObject();
    record->IsGameReady = false;
    Engine::BuildScope build(*engine);
    const PitchBall ball = AddGroundAndBall(*engine);
    ballBody = ball.body;
    ballBody->setMass(125);
    parts.ball = ball.object;
    parts.highlight = engine->CreateObject("Highlight");
    parts.mainCamera = engine->CreateObject("Main Camera");
    parts.mainCamera->AddComponent<Camera>();
    parts.playerGoalTrigger = engine->CreateObject("PlayerGoalTrigger");
    parts.opponentGoalTrigger = engine->CreateObject("OpponentGoalTrigger");
    ui = engine->CreateObject("GameUIHandler")->AddComponent<GameUIHandler>();
    ui->PassBtnObj = engine->CreateObject("PassBtn");
    ui->PassBtnObj->SetActive(false);
    BuildUserTeam(*engine, parts);
  }

  GameObject& Taker() { return *parts.userPlayers[0]; }
  // The pass button pressed for a frame.
  void PressPass() {
    ui->PassBtnClick(true);
    Frames(1);
    ui->PassBtnClick(false);
  }
  PlayerPosition& Spots(int i) { return *parts.userPlayers[i]->GetComponent<PlayerPosition>(); }
  Vec3 BallAt() { return parts.ball->transform().position(); }

  GameManager* record = nullptr;
  MatchSceneParts parts;
  Rigidbody* ballBody = nullptr;
  GameUIHandler* ui = nullptr;
};

TEST_F(UserTeamTest, TheUserKicksOffANewMatchAndTheComputerTheSecondHalf) {
  const struct {
    const char* what;
    bool firstHalf;
    bool userKicksOff;
  } cases[] = {
      {"a new match", true, true},
      {"the second half", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // As the mode screen and the second-half button leave them.
    PlayerPosition::PlayerTurn = c.userKicksOff;
    GameManager::SharedObject()->IsFirstHalf = c.firstHalf;
    Build();
    Frames(2);
    EXPECT_EQ(ui->PassBtnObj->activeSelf(), c.userKicksOff);
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(parts.userPlayers[i]->name());
      const PlayerPosition& s = Spots(i);
      const Vec3 spot = c.userKicksOff ? s.InitialPosition : s.SecondaryPosition;
      EXPECT_EQ(s.playerScript->initialPosition, spot);
      if (!c.userKicksOff) {
        EXPECT_LT(spot.x, 0);
        EXPECT_GT(std::hypot(spot.x, spot.z), 9.15f + 1);
      }
    }
    // The taker stands by the ball and passes to the receiver; the others wait further off.
    EXPECT_LT(Distance(Taker().transform().position(), BallAt()), 1.5f - 0.5f);
    EXPECT_EQ(Spots(0).passingPlayer, parts.userPlayers[1]);

    Seconds(5);
    for (int i = 0; i < 6; ++i) {
      const Vec3 spot = Spots(i).playerScript->initialPosition;
      EXPECT_LE(Distance(parts.userPlayers[i]->transform().position(), spot), 1 + 1e-3f)
          << parts.userPlayers[i]->name();
    }
    EXPECT_FALSE(record->IsGameReady);
    TearDown();
  }
}

TEST_F(UserTeamTest, ThePassButtonKicksOffTowardsTheReceiver) {
  Build();
  Frames(2);
  PressPass();
  EXPECT_TRUE(record->IsGameReady);
  EXPECT_FALSE(PlayerPosition::FirstPassClick);
  const Vec3 to = (parts.userPlayers[1]->transform().position() - BallAt()).Normalized();
  EXPECT_NEAR(Dot(ballBody->velocity(), to), 1200 / 125.0f, 0.05f);
  Frames(1);
  // Play is live: the user players hide the button again.
  EXPECT_FALSE(ui->PassBtnObj->activeSelf());
}

TEST_F(UserTeamTest, ARequestTooFarFromTheBallIsUsedUp) {
  Build();
  Frames(2);
  // 1.6 from the taker, on the ground.
  const Vec3 taker = Taker().transform().position();
  const float along = std::sqrt(1.6f * 1.6f - 0.16f * 0.16f);
  ballBody->Teleport(taker + Vec3{along, 0.16f, 0}, {});
  ui->PassBtnObj->SetActive(false);
  Frames(1);
  EXPECT_FALSE(ui->PassBtnObj->activeSelf());
  PlayerPosition::FirstPassClick = true;
  Frames(1);
  EXPECT_FALSE(PlayerPosition::FirstPassClick);
  EXPECT_FALSE(record->IsGameReady);
  EXPECT_LT(ballBody->velocity().Length(), 1e-3f);

  ballBody->Teleport({0, 0.16f, 0}, {});
  Frames(3);
  EXPECT_FALSE(record->IsGameReady);
  EXPECT_TRUE(ui->PassBtnObj->activeSelf());
  PlayerPosition::FirstPassClick = true;
  Frames(1);
  EXPECT_TRUE(record->IsGameReady);
}

// A press for the kick-off that the taker cannot answer (another player walking past the ball
// showed the button) is also the pass of the player nearest the ball. Kicked as play stands
// still, that pass would send the ball off the spot, where nobody may fetch it, and the kick-off
// could never be taken. The pass is not made; the ball waits for the taker.
TEST_F(UserTeamTest, AKickOffPressTheTakerCannotAnswerLeavesTheBallOnTheSpot) {
  Build();
  Frames(2);
  const Vec3 spot = BallAt();
  Taker().transform().setPosition({-12, 0, 0});
  parts.userPlayers[1]->transform().setPosition(spot + Vec3{0.8f, -0.16f, -0.5f});
  Frames(1);
  ASSERT_TRUE(ui->PassBtnObj->activeSelf());
  PressPass();
  ASSERT_FALSE(record->IsGameReady);
  Seconds(0.5);
  EXPECT_LT(ballBody->velocity().Length(), 1e-3f);
  EXPECT_LT(Distance(BallAt(), spot), 1e-3f);

  Seconds(4);
  EXPECT_TRUE(ui->PassBtnObj->activeSelf());
  PressPass();
  EXPECT_TRUE(record->IsGameReady);
}

TEST_F(UserTeamTest, TheStickSitsBottomLeftSizedForAThumbAndIgnoresATremor) {
  const struct {
    int width, height;
    Rect knob;
  } cases[] = {
      {1280, 720, {135, 135, 130, 130}},
      {1920, 1080, {202.5f, 202.5f, 195, 195}},
      {2400, 1080, {202.5f, 202.5f, 195, 195}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    SetUp();
    engine->Module<Input>()->SetScreenSize(c.width, c.height);
    Build();
    Frames(1);
    GameObject* o = engine->Find("Single Joystick");
    ASSERT_NE(o, nullptr);
    auto* stick = o->GetComponent<Joystick>();
    EXPECT_FALSE(stick->touchPad);
    EXPECT_EQ(stick->defaultRect, c.knob);
    const auto* ring = engine->Find("Joystick Background")->GetComponent<ScreenTexture>();
    EXPECT_EQ(ring->pixelInset.width, 2 * c.knob.width);

    // A thumb resting on the knob and trembling by a tenth of the travel moves nothing; pushed
    // 0.6 of the way it gives 0.5, and all the way it gives 1.
    const Vec2 centre{c.knob.x + c.knob.width / 2, c.knob.y + c.knob.height / 2};
    const float travel = c.knob.width / 2;
    Input& input = *engine->Module<Input>();
    input.InjectTouch(0, TouchPhase::Began, centre);
    Frames(1);
    for (const auto& [push, out] : {std::pair{0.1f, 0.0f}, {0.6f, 0.5f}, {1.0f, 1.0f}}) {
      input.InjectTouch(0, TouchPhase::Moved, centre + Vec2{travel * push, 0});
      Frames(1);
      EXPECT_NEAR(stick->position.x, out, 1e-4f) << push;
    }
    TearDown();
  }
}

// Both pictures are drawn where their pixel rectangles land once their objects' overlay places
// are added, and the ring's object stands at a different overlay place from the knob's.
TEST_F(UserTeamTest, TheRingStaysRoundTheKnobAtEveryScreenSizeAndAfterAPause) {
  const struct {
    int width, height;
    int resizedWidth, resizedHeight;
  } cases[] = {
      {1280, 720, 1920, 1080},
      {2400, 1080, 800, 600},
      {640, 960, 1280, 720},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    SetUp();
    Input& input = *engine->Module<Input>();
    input.SetScreenSize(c.width, c.height);
    Build();
    const auto* knob = engine->Find("Single Joystick")->GetComponent<ScreenTexture>();
    const auto* ring = engine->Find("Joystick Background")->GetComponent<ScreenTexture>();
    auto expectConcentric = [&](const char* when) {
      SCOPED_TRACE(when);
      const auto w = static_cast<float>(input.screenWidth());
      const auto h = static_cast<float>(input.screenHeight());
      const Rect k = knob->ScreenRect(w, h), r = ring->ScreenRect(w, h);
      EXPECT_NEAR(r.x + r.width / 2, k.x + k.width / 2, 1e-3f);
      EXPECT_NEAR(r.y + r.height / 2, k.y + k.height / 2, 1e-3f);
    };
    Frames(1);
    expectConcentric("first frame");
    input.SetScreenSize(c.resizedWidth, c.resizedHeight);
    Frames(1);
    expectConcentric("window resized");
    PauseController::isPaused = true;
    Frames(1);
    PauseController::isPaused = false;
    Frames(1);
    expectConcentric("after a pause");
    TearDown();
  }
}

}  // namespace
}  // namespace sevens
