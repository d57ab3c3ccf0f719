#include "game/scenes/match_scene.h"

#include <string>

#include "engine/anim/animation.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/smooth_follow.h"
#include "game/content/clips.h"
#include "game/match/audio_manager.h"
#include "game/match/ball_script.h"
#include "game/match/init_game.h"
#include "game/match/match_settings.h"
#include "game/match/sound_bank.h"
#include "game/match/view_target.h"
#include "game/scenes/computer_team.h"
#include "game/scenes/match_screen.h"
#include "game/scenes/set_pieces.h"
#include "game/scenes/user_team.h"

namespace sevens {
namespace {

using P = PitchFrame;

// The ball's mass and drags turn the game's impulses into speeds and distances. A pass's impulse
// is 95 x the distance to its receiver, so mass x drag = 95 would stop a pass dead at its
// receiver and every kick with it: a 20 units/s ball died after 22 units, loose balls were picked
// up nearly still and nothing reached a line. With these a pass still gets to its receiver in
// about 1.5 s whatever its length (its speed grows with the distance), so he takes it as it
// comes, while a full shot (20 units/s, the cap) rolls some 100 units, a lofted clearance carries
// and rolls some 85 and a throw-in runs on until someone stops it: loose balls reach the lines as
// they do in a real match. Spin counts while the ball rolls, not in flight, so the angular drag
// is the grass and the drag the air. The mass of 125 still lets a full shot (2500) reach the cap.
constexpr float kBallMass = 125;
constexpr float kBallDrag = 0.1f;
constexpr float kBallAngularDrag = 0.2f;

// Higher than the ball can rise (20 units/s straight up reaches 20 units), so no ball leaves
// the pitch over a line volume or the stadium over its walls.
constexpr float kLineHeight = 40;
// The boards round the pitch, with the stands behind them.
constexpr float kBoardsX = P::kGoalLineX + 5;
constexpr float kBoardsZ = P::kTouchlineZ + 4;
// The net's back frame, lower than the crossbar: the roof slopes down to it.
constexpr float kNetBackHeight = 0.85f * P::kGoalHeight;

GameObject* Make(Engine& e, const std::string& name, Vec3 position, Transform* parent = nullptr) {
  GameObject* o = e.CreateObject(name, parent);
  o->transform().setPosition(position);
  return o;
}

GameObject* Solid(Engine& e, const std::string& name, Vec3 center, Vec3 size,
                  const std::string& mesh, const std::string& texture) {
  GameObject* o = Make(e, name, center);
  o->AddComponent<BoxCollider>(size);
  o->AddComponent<MeshRenderer>(mesh, texture, size);
  return o;
}

GameObject* Volume(Engine& e, const std::string& name, Vec3 center, Vec3 size) {
  GameObject* o = Make(e, name, center);
  o->AddComponent<BoxCollider>(size)->setTrigger(true);
  return o;
}

void AddClips(Animation& animation, std::span<const content::ClipSpec> clips) {
  for (const content::ClipSpec& c : clips) {
    animation.AddClip({std::string(c.name), c.length, c.loops ? WrapMode::Loop : WrapMode::Once});
  }
}

void BuildPitch(Engine& e) {
  Solid(e, "Ground", {0, -0.5f, 0}, {150, 1, 110}, "pitch", "pitch/grass");
  // The stands: the ball stops dead against the boards in front of them.
  const float bx = kBoardsX, bz = kBoardsZ;
  const struct {
    const char* name;
    Vec3 center, size;
  } boards[] = {
      {"BoardNorth", {0, 0.5f, bz}, {2 * bx, 1, 0.3f}},
      {"BoardSouth", {0, 0.5f, -bz}, {2 * bx, 1, 0.3f}},
      {"BoardEast", {bx, 0.5f, 0}, {0.3f, 1, 2 * bz}},
      {"BoardWest", {-bx, 0.5f, 0}, {0.3f, 1, 2 * bz}},
  };
  for (const auto& b : boards) {
    Solid(e, b.name, b.center, b.size, "board", "boards/sponsors")
        ->AddComponent<ColliderStopTheBall>();
  }
  const struct {
    const char* name;
    Vec3 center, size;
  } stands[] = {
      {"StandNorth", {0, 4, bz + 8}, {2 * bx + 10, 8, 14}},
      {"StandSouth", {0, 4, -bz - 8}, {2 * bx + 10, 8, 14}},
      {"StandEast", {bx + 8, 4, 0}, {14, 8, 2 * bz}},
      {"StandWest", {-bx - 8, 4, 0}, {14, 8, 2 * bz}},
  };
  for (const auto& s : stands) Solid(e, s.name, s.center, s.size, "stand", "stands/concrete");
  // Unseen walls at the back of the stands, higher than any ball can fly: whatever leaves the
  // pitch stays in the stadium.
  const float wx = bx + 15, wz = bz + 15;
  const struct {
    const char* name;
    Vec3 center, size;
  } walls[] = {
      {"StadiumWallNorth", {0, kLineHeight / 2, wz}, {2 * wx, kLineHeight, 1}},
      {"StadiumWallSouth", {0, kLineHeight / 2, -wz}, {2 * wx, kLineHeight, 1}},
      {"StadiumWallEast", {wx, kLineHeight / 2, 0}, {1, kLineHeight, 2 * wz}},
      {"StadiumWallWest", {-wx, kLineHeight / 2, 0}, {1, kLineHeight, 2 * wz}},
  };
  for (const auto& w : walls) Make(e, w.name, w.center)->AddComponent<BoxCollider>(w.size);
}

// One goal at the end whose goal line is at x = side × 55: posts, crossbar and net are solid,
// the volume behind the line under the crossbar counts goals, the volumes along the rest of the
// line (beside the posts and over the crossbar) give corners or goal kicks by who touched the
// ball last, and the volume behind the net gives goal kicks. The net's roof slopes down to its
// back frame as the drawn goal does, so a ball dropping on it rolls off behind the goal.
void BuildGoal(Engine& e, float side, const std::string& prefix, Handle<GameObject>& goal,
               Handle<GameObject>& goalLine, Handle<GameObject>& goalMiss) {
  const float x = side * P::kGoalLineX;
  const float w = P::kGoalHalfWidth, h = P::kGoalHeight, d = P::kGoalDepth;
  const float post = 0.12f;
  GameObject* frame = Make(e, prefix + "Goal", {x, 0, 0});
  frame->AddComponent<MeshRenderer>("goal", "goal/white", Vec3{d, h, 2 * w});
  if (side < 0) frame->transform().setEulerAngles({0, 180, 0});
  auto part = [&](const std::string& name, Vec3 center, Vec3 size) {
    Make(e, prefix + name, center)->AddComponent<BoxCollider>(size)->setBounciness(0.6f);
  };
  part("PostLeft", {x + side * post / 2, h / 2, w + post / 2}, {post, h, post});
  part("PostRight", {x + side * post / 2, h / 2, -w - post / 2}, {post, h, post});
  part("Crossbar", {x + side * post / 2, h + post / 2, 0}, {post, post, 2 * w + 2 * post});
  // The net in the frame's own axes (+x away from the pitch): roof, back and both sides.
  const float back = kNetBackHeight;
  const std::vector<Vec3> net = {
      {post, h, -w}, {post, h, w}, {d, back, w}, {d, back, -w},  // roof
      {d, 0, -w},    {d, 0, w},                                  // back, with the roof's far edge
      {post, 0, -w}, {post, 0, w},                               // sides, with the roof's edges
  };
  const std::vector<int> faces = {0, 1, 2, 0, 2, 3, 3, 2, 5, 3, 5, 4,
                                  6, 0, 3, 6, 3, 4, 7, 5, 2, 7, 2, 1};
  GameObject* netObject = Make(e, prefix + "Net", {x, 0, 0});
  if (side < 0) netObject->transform().setEulerAngles({0, 180, 0});
  netObject->AddComponent<MeshCollider>(net, faces)->setBounciness(0.05f);

  // The ball is over the line once all of it is past x = ±55.16.
  const float in = P::kGoalLineX + 2 * P::kBallRadius;
  // It stays under the sloping roof, so a ball lying on the roof is never in it.
  const float goalDepth = 1;
  const float roofAtBack = h - (in + goalDepth - P::kGoalLineX - post) / (d - post) * (h - back);
  const float goalTop = roofAtBack - 0.02f, goalBottom = 0.05f;
  goal = Volume(e, prefix + "GoalTrigger",
                {side * (in + goalDepth / 2), (goalTop + goalBottom) / 2, 0},
                {goalDepth, goalTop - goalBottom, 2 * w - 0.1f});
  // Behind the net, from its back frame to the boards.
  const float missFrom = P::kGoalLineX + d + 0.2f, missDepth = 2;
  goalMiss = Volume(e, prefix + "GoalMiss", {side * (missFrom + missDepth / 2), kLineHeight / 2, 0},
                    {missDepth, kLineHeight, 2 * (w + 0.2f)});
  // The goal line outside the goal: both sides of it up to the corners, and over the crossbar
  // as far back as the net goes.
  GameObject* line = Make(e, prefix + "GoalLine", {side * (in + 1), 0, 0});
  const float span = P::kTouchlineZ + 0.5f - (w + 0.2f);
  for (float s : {1.0f, -1.0f}) {
    line->AddComponent<BoxCollider>(Vec3{2, kLineHeight, span},
                                    Vec3{0, kLineHeight / 2, s * (w + 0.2f + span / 2)})
        ->setTrigger(true);
  }
  const float overFrom = h + post + 0.05f, overDepth = missFrom - in;
  line->AddComponent<BoxCollider>(Vec3{overDepth, kLineHeight - overFrom, 2 * (w + 0.2f)},
                                  Vec3{side * (overDepth / 2 - 1), (kLineHeight + overFrom) / 2, 0})
      ->setTrigger(true);
  goalLine = line;
}

void BuildTouchlines(Engine& e, MatchSceneParts& parts) {
  const float in = P::kTouchlineZ + 2 * P::kBallRadius;
  const float length = 2 * (P::kGoalLineX + 2 * P::kBallRadius);
  const Vec3 size{length, kLineHeight, 2};
  parts.touchlineNorth = Volume(e, "TouchlineNorth", {0, kLineHeight / 2, in + 1}, size);
  parts.touchlineSouth = Volume(e, "TouchlineSouth", {0, kLineHeight / 2, -in - 1}, size);
}

GameObject* BuildBall(Engine& e) {
  GameObject* ball = Make(e, "Ball", {0, P::kBallRadius, 0});
  ball->setTag("TheSoccerBall");
  ball->AddComponent<SphereCollider>(P::kBallRadius)->setBounciness(0.5f);
  auto* body = ball->AddComponent<Rigidbody>();
  body->setMass(kBallMass);
  body->setDrag(kBallDrag);
  body->setAngularDrag(kBallAngularDrag);
  ball->AddComponent<MeshRenderer>("ball", "ball/classic");
  ball->AddComponent<BallScript>();
  ball->AddComponent<BallvelocityScript>();
  return ball;
}

void BuildCrowd(Engine& e) {
  const float bz = P::kTouchlineZ + 7;
  int n = 0;
  for (float side : {1.0f, -1.0f}) {
    for (int row = 0; row < 3; ++row) {
      for (float x = -50; x <= 50; x += 5) {
        Vec3 at{x + (row % 2) * 2.5f, 1.5f + row * 2.2f, side * (bz + row * 3.5f)};
        GameObject* fan = Make(e, "Fan" + std::to_string(n++), at);
        fan->transform().setEulerAngles({0, side > 0 ? 180.0f : 0.0f, 0});
        fan->AddComponent<MeshRenderer>("fan", "crowd/fan" + std::to_string(n % 6));
        auto* clips = fan->AddComponent<Animation>();
        AddClips(*clips, content::CrowdClips());
        // A figure's moves are only seen: where nothing draws, its script alone keeps their time.
        clips->setEnabled(e.drawn());
        fan->AddComponent<AudienceScript>();
      }
    }
  }
}

}  // namespace

GameObject* BuildFigure(Engine& e, const std::string& name, const std::string& tag, Vec3 position,
                        float yaw, const std::string& kit, bool keeper) {
  GameObject* o = Make(e, name, position);
  o->setTag(tag);
  o->transform().setEulerAngles({0, yaw, 0});
  o->AddComponent<MeshRenderer>("figure", kit);
  auto* animation = o->AddComponent<Animation>();
  AddClips(*animation, keeper ? content::KeeperClips() : content::OutfieldClips());
  animation->Play("reposo");
  return o;
}

void BuildMatchScene(Engine& e) {
  MatchSceneParts parts;
  GameObject* view = Make(e, "MatchView", InitGame::kViewPosition);
  auto* clock = view->AddComponent<InitGame>();
  clock->MatchTime = MatchSettings::MatchTime;
  clock->quickHalf = MatchSettings::quickHalf;
  clock->timeOverSound = GameSound("restart_whistle");
  parts.view = view;

  BuildPitch(e);
  BuildGoal(e, -1, "Player", parts.playerGoalTrigger, parts.playerGoalLine, parts.playerGoalMiss);
  BuildGoal(e, 1, "Opponent", parts.opponentGoalTrigger, parts.opponentGoalLine,
            parts.opponentGoalMiss);
  BuildTouchlines(e, parts);
  GameObject* ball = BuildBall(e);
  parts.ball = ball;
  parts.highlight = Make(e, "Highlight", {0, 0.01f, 0});
  parts.highlight->AddComponent<MeshRenderer>("highlight", "ui/highlight");

  GameObject* anchor = Make(e, "ViewTarget", ball->transform().position());
  auto* target = anchor->AddComponent<ViewTarget>();
  target->ball = ball;
  target->view = view;

  GameObject* camera = Make(e, "Main Camera", {0, 8, -30});
  camera->setTag("MainCamera");
  camera->AddComponent<Camera>()->depth = 0;
  auto* follow = camera->AddComponent<SmoothFollow>();
  follow->target = anchor;
  follow->distance = 30;
  follow->height = 12;
  // Never over the stands: from behind one, its roof would hide the pitch from a ball near the
  // touchline on the camera's side.
  follow->area = SmoothFollow::Area{-kBoardsX, kBoardsX, -kBoardsZ, kBoardsZ};
  parts.mainCamera = camera;

  BuildUserTeam(e, parts);
  BuildComputerTeam(e, parts);
  BuildSetPieces(e, parts);
  BuildCrowd(e);

  MatchScreen screen = BuildMatchScreen(e, *camera);
  clock->halfTimeDialog = screen.halfTimeDialog;
  clock->matchEndDialog = screen.matchEndDialog;
}

}  // namespace sevens
