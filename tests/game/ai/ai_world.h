// A bare pitch for the computer's players and the keepers: the ball, the goal they attack, and
// figures with the match's clips, made one by one by each test. Frames are 1/64 s long, so game
// times add up exactly and boundaries such as "exactly 2 s" are exact.
#pragma once

#include <string>

#include "engine/anim/animation.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/ai/ai_defender_script.h"
#include "game/ai/ai_midfielder_script.h"
#include "game/ai/ai_striker.h"
#include "game/ai/goal_kick.h"
#include "game/ai/goalkeeper.h"
#include "game/match/ball_script.h"
#include "game/match/game_manager.h"
#include "game/scenes/match_scene.h"
#include "tests/game/game_fixture.h"

namespace sevens {

class AiWorld : public GameFixture {
 protected:
  static constexpr float kDt = 1.0f / 64;
  // Impulses turn into velocity changes of impulse / 100.
  static constexpr float kBallMass = 100;

  void SetUp() override {
    GameFixture::SetUp();
    Populate();
  }

  // Empties the pitch and puts the class-wide state back, for the next row of a table.
  void Fresh() {
    for (GameObject* o : engine->AllObjects()) engine->Destroy(o);
    Frame();
    ResetClassWideStateForTesting();
    Populate();
  }

  // Without a body the ball stays exactly where a test puts it; with one it rolls and flies.
  BallScript* AddBall(Vec3 at, bool physics = false) {
    GameObject* b = engine->CreateObject("Ball");
    b->setTag("TheSoccerBall");
    b->transform().setPosition(at);
    if (physics) {
      GameObject* ground = engine->CreateObject("Ground");
      ground->transform().setPosition({0, -0.5f, 0});
      ground->AddComponent<BoxCollider>(Vec3{300, 1, 300});
      b->AddComponent<SphereCollider>(0.16f);
      ballBody = b->AddComponent<Rigidbody>();
      ballBody->setMass(kBallMass);
    }
    ball = b->AddComponent<BallScript>();
    // Long enough ago that any request for the ball passes its time rules.
    ball->lastTime = -10;
    return ball;
  }

  template <class Role>
  Role* AddComputerPlayer(const char* tag, Vec3 at, float yaw = 270) {
    GameObject* o = BuildFigure(*engine, "ComputerTeamPlayer", tag, at, yaw, "kit/opponent",
                                /*keeper=*/false);
    auto* ai = o->AddComponent<Role>();
    ai->goal = goal;
    return ai;
  }
  AI_Striker* AddStriker(Vec3 at, float yaw = 270) {
    return AddComputerPlayer<AI_Striker>("AIStriker", at, yaw);
  }
  AI_MidfielderScript* AddMidfielder(Vec3 at, float yaw = 270) {
    return AddComputerPlayer<AI_MidfielderScript>("AIMidfiielder", at, yaw);
  }
  AI_DefenderScript* AddDefender(Vec3 at, float yaw = 270) {
    return AddComputerPlayer<AI_DefenderScript>("AIDefender", at, yaw);
  }

  GameObject* AddUserPlayer(Vec3 at) {
    return BuildFigure(*engine, "UserPlayer", "Player", at, 90, "kit/player", /*keeper=*/false);
  }

  // A keeper at its post with its hand and its disabled goal-kick component.
  template <class Keeper, class Kick>
  Keeper* AddKeeper(Vec3 post, float yaw) {
    GameObject* k = BuildFigure(*engine, "Keeper", "Keeper", post, yaw, "kit/keeper",
                                /*keeper=*/true);
    GameObject* hand = engine->CreateObject("LeftHand", &k->transform());
    hand->transform().setLocalPosition({-0.35f, 1.1f, 0.3f});
    hand->setTag("Hand");
    auto* keeper = k->AddComponent<Keeper>();
    keeper->LeftHand = hand;
    k->AddComponent<Kick>()->setEnabled(false);
    return keeper;
  }

  // Runs every component's first-frame step with the clock held and play stopped, so nothing
  // moves and nobody takes the ball before the test has put things in place.
  void Begin() {
    const bool ready = record->IsGameReady;
    record->IsGameReady = false;
    engine->time().timeScale = 0;
    engine->Frame(kDt);
    engine->time().timeScale = 1;
    record->IsGameReady = ready;
  }

  void Frame() { engine->Frame(kDt); }
  void Run(double seconds) {
    const double end = engine->time().time + seconds - 1e-9;
    while (engine->time().time < end) Frame();
  }
  double Now() const { return engine->time().time; }

  static bool Playing(const Component& c, const char* clip) {
    auto* a = c.gameObject().GetComponent<Animation>();
    return a && a->IsPlaying(clip);
  }

  void Populate() {
    record = GameManager::SharedObject();
    record->IsGameReady = true;
    AddGoal();
    ball = nullptr;
    ballBody = nullptr;
  }

  // The goal the computer attacks; a scene of a test's own makes its own, since a load destroys
  // the one made before it.
  void AddGoal() {
    goal = engine->CreateObject("GoalAim");
    goal->transform().setPosition({-55, 0, 0});
  }

  GameManager* record = nullptr;
  GameObject* goal = nullptr;
  BallScript* ball = nullptr;
  Rigidbody* ballBody = nullptr;
};

}  // namespace sevens
