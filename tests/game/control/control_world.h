// A small pitch for the user's players: ground, ball, highlight marker, the controls panel with
// its four buttons and read-outs, and a stick whose output the test sets directly.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/screen_texture.h"
#include "engine/ui/ui_components.h"
#include "game/content/clips.h"
#include "game/control/joystick.h"
#include "game/control/player.h"
#include "game/match/ball_script.h"
#include "game/match/game_manager.h"
#include "game/match/game_ui_handler.h"
#include "tests/game/game_fixture.h"
#include "tests/game/pitch_fixture.h"

namespace sevens {

class ControlWorld : public GameFixture {
 protected:
  // Impulses turn into velocities of impulse / 100.
  static constexpr float kBallMass = 100;

  void SetUp() override {
    GameFixture::SetUp();
    players.clear();
    role = Player::PlayerType::AttackerLeft;
    record = GameManager::SharedObject();
    Engine::BuildScope build(*engine);
    const PitchBall pitchBall = AddGroundAndBall(*engine, {300, 1, 300});
    ballBody = pitchBall.body;
    ballBody->setMass(kBallMass);
    ball = pitchBall.script;

    highlight = engine->CreateObject("Highlight");

    GameObject* stickObject = engine->CreateObject("Single Joystick");
    stickObject->AddComponent<ScreenTexture>()->pixelInset = {100, 100, 100, 100};
    stick = stickObject->AddComponent<Joystick>();
    // The tests steer by writing the output themselves.
    stick->setEnabled(false);

    GameObject* panel = engine->CreateObject("GameUIHandler");
    ui = panel->AddComponent<GameUIHandler>();
    ui->PassBtnObj = engine->CreateObject("PassBtn");
    ui->SprintBtnObj = engine->CreateObject("SprintBtn");
    ui->ShootBtnObj = engine->CreateObject("ShootBtn");
    ui->TackleBtnObj = engine->CreateObject("TackleBtn");
    ui->JoystickX = engine->CreateObject("JoystickX")->AddComponent<UiText>();
    ui->JoystickY = engine->CreateObject("JoystickY")->AddComponent<UiText>();
  }

  // A figure with the outfield clips; a Player when it is one of the user's and `plays`.
  GameObject* Figure(const std::string& name, Vec3 at, float yaw = 90,
                     const std::string& tag = "Player", bool plays = true) {
    GameObject* o = engine->CreateObject(name);
    o->setTag(tag);
    o->transform().setPosition(at);
    o->transform().setEulerAngles({0, yaw, 0});
    auto* animation = o->AddComponent<Animation>();
    for (const content::ClipSpec& c : content::OutfieldClips()) {
      animation->AddClip(
          {std::string(c.name), c.length, c.loops ? WrapMode::Loop : WrapMode::Once});
    }
    if (tag == "Player" && plays) {
      auto* p = o->AddComponent<Player>();
      p->playerType = role;
      players.push_back(p);
    }
    return o;
  }

  // Adds the players at those spots (all with `role`) and lets them start.
  void Team(const std::vector<Vec3>& spots) {
    {
      Engine::BuildScope build(*engine);
      for (size_t i = 0; i < spots.size(); ++i) Figure("P" + std::to_string(i), spots[i]);
    }
    Frames(1);
  }

  void PlaceBall(Vec3 at) { ballBody->Teleport(at, {}); }

  // Gives the ball to `owner` at once, as if it had been free for a while.
  void GiveBall(GameObject& owner) {
    ball->lastTime = engine->time().time - 10;
    ball->SetOwnerIfPossible(&owner);
  }

  bool Playing(GameObject& o, const char* clip) {
    return o.GetComponent<Animation>()->IsPlaying(clip);
  }

  // Runs frames until that much more game time has passed.
  void Advance(double seconds) {
    const double end = engine->time().time + seconds - 1e-9;
    while (engine->time().time < end) engine->Frame(1 / 60.0f);
  }

  GameManager* record = nullptr;
  BallScript* ball = nullptr;
  Rigidbody* ballBody = nullptr;
  GameObject* highlight = nullptr;
  Joystick* stick = nullptr;
  GameUIHandler* ui = nullptr;
  Player::PlayerType role = Player::PlayerType::AttackerLeft;
  std::vector<Player*> players;
};

}  // namespace sevens
