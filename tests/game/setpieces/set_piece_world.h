// A small pitch for the set pieces: ground, ball, six user players and four computer
// midfielders with their open-play components, the match camera and the stick, with the
// set-piece content of the match scene built on top. Tests raise a set-piece flag the way the
// triggers do and watch the hand-over, the taker and the delivery.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/smooth_follow.h"
#include "game/ai/ai_midfielder_script.h"
#include "game/control/joystick.h"
#include "game/control/player.h"
#include "game/match/ball_script.h"
#include "game/match/game_manager.h"
#include "game/scenes/match_scene.h"
#include "game/scenes/set_pieces.h"
#include "game/setpieces/o_corner_kick_handler.h"
#include "game/setpieces/opponent_foul_handler.h"
#include "game/setpieces/p_corner_kick_handler.h"
#include "game/setpieces/player_foul_handler.h"
#include "tests/game/game_fixture.h"
#include "tests/game/pitch_fixture.h"

namespace sevens {

class SetPieceWorld : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    record = GameManager::SharedObject();
    users.clear();
    midfielders.clear();
    MatchSceneParts parts;
    {
      Engine::BuildScope build(*engine);
      const PitchBall pitchBall = AddGroundAndBall(*engine);
      body = pitchBall.body;
      body->setMass(125);
      body->setDrag(0.76f);
      ball = pitchBall.script;

      GameObject* camera = engine->CreateObject("Main Camera");
      camera->AddComponent<Camera>();
      camera->AddComponent<SmoothFollow>();
      parts.mainCamera = camera;

      // Held still so each test sets the stick's output itself.
      GameObject* stickObject = engine->CreateObject("Single Joystick");
      stick = stickObject->AddComponent<Joystick>();
      stick->setEnabled(false);

      for (int i = 0; i < 6; ++i) {
        GameObject* p = BuildFigure(*engine, "User" + std::to_string(i), "Player",
                                    {-10.0f - 4 * i, 0, 4.0f * i - 10}, 90, "kit/player", false);
        p->AddComponent<Player>();
        users.push_back(p);
        parts.userPlayers.push_back(p);
      }
      for (int i = 0; i < 4; ++i) {
        GameObject* m = BuildFigure(*engine, "ComputerTeamPlayer", "AIMidfiielder",
                                    {10.0f + 4 * i, 0, 4.0f * i - 6}, 270, "kit/opponent", false);
        m->AddComponent<AI_MidfielderScript>();
        midfielders.push_back(m);
        parts.computerPlayers.push_back(m);
      }
      BuildSetPieces(*engine, parts);
    }
    mainCamera = parts.mainCamera.get();
    cornerCamera = engine->FindIncludingInactive("CornerCamera");
    record->IsGameReady = true;
    Frames(2);
  }

  // A new world, for tests that run one case after another.
  void Fresh() {
    TearDown();
    SetUp();
  }

  Input& input() { return *engine->Module<Input>(); }

  // Plays frames until game time has moved on by `seconds`.
  void Advance(double seconds) {
    const double end = engine->time().time + seconds;
    while (engine->time().time + 1e-9 < end) engine->Frame(1 / 60.0f);
  }

  void PutBall(Vec3 at) {
    body->Teleport(at, Quat::Identity());
    ball->ownerPlayer.reset();
  }
  // A corner as the goal-line trigger calls it: flag up, ball stopped on the spot.
  void CallCorner(bool forUser, float spotZ) {
    const Vec3 spot{forUser ? 55.0f : -55.0f, 0, spotZ};
    (forUser ? record->PlayerGotCornerKick : record->OpponentGotCornerKick) = true;
    record->foulPosition = spot;
    PutBall(spot + Vec3{0, 0.16f, 0});
  }
  // A throw-in as the touchline trigger calls it: flag up, the point on the line.
  void CallThrowIn(bool forUser, Vec3 point) {
    (forUser ? record->OpponentMadeFoul : record->PlayerMadeFoul) = true;
    record->foulPosition = point;
    PutBall({point.x, 0.16f, point.z + (point.z < 0 ? -1.0f : 1.0f)});
  }
  bool CornerPending() const {
    return record->PlayerGotCornerKick || record->OpponentGotCornerKick;
  }
  bool ThrowInPending() const { return record->PlayerMadeFoul || record->OpponentMadeFoul; }

  template <class T>
  T& Handler(GameObject* o) {
    return *o->GetComponent<T>();
  }

  // A finger on the screen for the next frame, in top-left-origin pixels like the button's rect.
  void Touch(TouchPhase phase, Vec2 topLeft, int finger = 3) {
    input().InjectTouch(finger, phase, {topLeft.x, input().screenHeight() - topLeft.y});
  }
  static Vec2 Inside(const GuiRect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
  static Vec2 Outside(const GuiRect& r) { return {r.x - 300, r.y + r.height / 2}; }

  GameManager* record = nullptr;
  BallScript* ball = nullptr;
  Rigidbody* body = nullptr;
  Joystick* stick = nullptr;
  GameObject* mainCamera = nullptr;
  GameObject* cornerCamera = nullptr;
  std::vector<GameObject*> users;
  std::vector<GameObject*> midfielders;
};

}  // namespace sevens
