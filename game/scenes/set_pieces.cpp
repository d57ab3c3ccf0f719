#include "game/scenes/set_pieces.h"

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/smooth_follow.h"
#include "game/match/ball_script.h"
#include "game/setpieces/foul_trigger_controller.h"
#include "game/setpieces/o_corner_kick_handler.h"
#include "game/setpieces/o_corner_trigger_controller.h"
#include "game/setpieces/opponent_foul_handler.h"
#include "game/setpieces/p_corner_kick_handler.h"
#include "game/setpieces/p_corner_trigger_controller.h"
#include "game/setpieces/player_foul_handler.h"

namespace sevens {
namespace {

using P = PitchFrame;

// Above the head, where the throw-in clip's first frame holds the ball in both hands.
constexpr Vec3 kHandAtThrow{-0.15f, 2.0f, -0.05f};

// Just off the pitch behind the taker at a corner, low enough to see the box over its shoulder.
constexpr float kCornerCameraDistance = 3;
constexpr float kCornerCameraHeight = 2.5f;

// Behind the touchline volumes, in front of the boards: a ball that has gone out for a throw-in
// stops dead there instead of rolling on to the stands.
constexpr float kWallZ = P::kTouchlineZ + 2 * P::kBallRadius + 2.5f;

template <class T>
T* Get(GameObject& o) {
  if (T* t = o.GetComponent<T>()) return t;
  return o.AddComponent<T>();
}

GameObject* AddHand(Engine& e, GameObject& player) {
  GameObject* hand = e.CreateObject("LeftHand", &player.transform());
  hand->transform().setLocalPosition(kHandAtThrow);
  return hand;
}

GameObject* AddWall(Engine& e, const char* name, float z) {
  GameObject* wall = e.CreateObject(name);
  wall->transform().setPosition({0, 0.5f, z});
  wall->AddComponent<BoxCollider>(Vec3{2 * (P::kGoalLineX + 2 * P::kBallRadius), 1, 0.3f});
  wall->AddComponent<ColliderStopTheBall>();
  return wall;
}

// Off until the first corner: the handlers switch it in place of the match camera.
GameObject* AddCornerCamera(Engine& e) {
  GameObject* camera = e.CreateObject("CornerCamera");
  camera->transform().setPosition({0, kCornerCameraHeight, P::kTouchlineZ});
  camera->AddComponent<Camera>()->depth = 1;
  auto* follow = camera->AddComponent<SmoothFollow>();
  follow->distance = kCornerCameraDistance;
  follow->height = kCornerCameraHeight;
  camera->SetActive(false);
  return camera;
}

}  // namespace

void BuildSetPieces(Engine& e, MatchSceneParts& parts) {
  Engine::BuildScope build(e);
  if (parts.playerGoalLine) {
    parts.playerGoalLine->AddComponent<PCornerTriggerController>()->Golie = parts.playerKeeper;
  }
  if (parts.opponentGoalLine) {
    parts.opponentGoalLine->AddComponent<OCornerTriggerController>()->Golie = parts.opponentKeeper;
  }
  for (const Handle<GameObject>& line : {parts.touchlineNorth, parts.touchlineSouth}) {
    if (line) line->AddComponent<FoulTriggerController>();
  }

  const Handle<GameObject> wallNorth = AddWall(e, "FoulWallNorth", kWallZ);
  const Handle<GameObject> wallSouth = AddWall(e, "FoulWallSouth", -kWallZ);
  const Handle<GameObject> cornerCamera = AddCornerCamera(e);

  for (const Handle<GameObject>& player : parts.userPlayers) {
    if (!player) continue;
    auto* corner = player->AddComponent<PCornerKickHandler>();
    corner->passButton = "ui/button_corner";
    corner->passButtonSel = "ui/button_corner_pressed";
    corner->mCam = parts.mainCamera;
    corner->sCam = cornerCamera;
    corner->setEnabled(false);
    auto* throwIn = player->AddComponent<PlayerFoulHandler>();
    throwIn->passButton = "ui/button_throw";
    throwIn->passButtonSel = "ui/button_throw_pressed";
    throwIn->foulWall1 = wallNorth;
    throwIn->foulWall2 = wallSouth;
    throwIn->LeftHand = AddHand(e, *player);
    throwIn->setEnabled(false);
  }

  // The computer's set pieces are the midfielders'; the other roles stand and watch.
  for (const Handle<GameObject>& player : parts.computerPlayers) {
    if (!player || !player->CompareTag("AIMidfiielder")) continue;
    auto* corner = Get<OCornerKickHandler>(*player);
    corner->mCam = parts.mainCamera;
    corner->sCam = cornerCamera;
    corner->setEnabled(false);
    auto* throwIn = Get<OpponentFoulHandler>(*player);
    throwIn->foulWall1 = wallNorth;
    throwIn->foulWall2 = wallSouth;
    throwIn->LeftHand = AddHand(e, *player);
    throwIn->setEnabled(false);
  }
}

}  // namespace sevens
