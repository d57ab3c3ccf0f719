#include "game/scenes/user_team.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/screen_texture.h"
#include "game/content/clips.h"
#include "game/control/joystick.h"
#include "game/control/player.h"
#include "game/control/player_position.h"
#include "game/control/presentation.h"
#include "game/match/goal_celebration.h"
#include "game/match/goal_triggers.h"
#include "game/match/player_body.h"

namespace sevens {
namespace {

using Role = Player::PlayerType;

// The ring's object stands at its own overlay place, a fraction of the screen away from the
// knob's, so a fixed pixel rectangle would sit round the knob on one screen size only. After the
// pictures have moved each frame, the ring's rectangle is put back round the knob's rest place
// on the screen as it is now.
class JoystickRingLayout : public Component {
  SEVENS_COMPONENT(JoystickRingLayout)

  Handle<GameObject> knob;

  void LateUpdate() override {
    auto* ring = gameObject().GetComponent<ScreenTexture>();
    const ScreenTexture* picture = knob ? knob->GetComponent<ScreenTexture>() : nullptr;
    const Input* input = engine().Module<Input>();
    if (!ring || !picture || !input) return;
    // The stick takes its rest place before its first frame; until then the picture is there.
    const Joystick* stick = knob->GetComponent<Joystick>();
    const Rect rest =
        stick && stick->defaultRect.width > 0 ? stick->defaultRect : picture->pixelInset;
    const auto w = static_cast<float>(input->screenWidth());
    const auto h = static_cast<float>(input->screenHeight());
    const Vec3 knobAt = knob->transform().position(), ringAt = transform().position();
    const Vec2 centre{rest.x + rest.width / 2 + (knobAt.x - ringAt.x) * w,
                      rest.y + rest.height / 2 + (knobAt.y - ringAt.y) * h};
    ring->pixelInset.x = centre.x - ring->pixelInset.width / 2;
    ring->pixelInset.y = centre.y - ring->pixelInset.height / 2;
  }
};

// The thumb stick in the bottom-left corner, laid out for 1280x720 and scaled with the screen's
// height like the rest of the match screen, so it keeps its size against the thumb. Knob mode
// with a dead zone of 0.2 and normalize: a resting thumb's tremor does not move the player,
// and past the dead zone the full travel is still -1..1.
void BuildJoystick(Engine& e) {
  const Input* input = e.Module<Input>();
  const float scale = input ? std::max(input->screenHeight(), 1) / 720.0f : 1.0f;
  const float knob = 130 * scale;
  const float centre = 200 * scale;
  const Vec2 offset = Vec2{knob, knob} * 0.5f;

  // Drawn in creation order: the ring first, under the knob.
  GameObject* ring = e.CreateObject("Joystick Background");
  ring->transform().setPosition(joyStickTextControler::kBackgroundShown);
  auto* ringPicture = ring->AddComponent<ScreenTexture>();
  ringPicture->texture = "ui/joystick_ring";
  // The knob's travel plus its own size; JoystickRingLayout keeps it round the knob.
  const float ringSize = 2 * knob;
  ringPicture->pixelInset = {0, 0, ringSize, ringSize};

  GameObject* stick = e.CreateObject("Single Joystick");
  stick->transform().setPosition(joyStickTextControler::kKnobShown);
  auto* knobPicture = stick->AddComponent<ScreenTexture>();
  knobPicture->texture = "ui/joystick_knob";
  knobPicture->pixelInset = {centre - offset.x, centre - offset.y, knob, knob};
  auto* joystick = stick->AddComponent<Joystick>();
  joystick->deadZone = {0.2f, 0.2f};
  joystick->normalize = true;
  auto* pictures = stick->AddComponent<joyStickTextControler>();
  pictures->joystickTexture = {"ui/joystick_knob", "ui/joystick_ring", "ui/joystick_knob_held",
                               "ui/joystick_ring_held"};
  pictures->backgroundTexture = ring;
  ring->AddComponent<JoystickRingLayout>()->knob = stick;
}

// The two figures of the goal celebration stand between the south touchline and the boards and
// run along the line in front of the crowd; their camera watches from the pitch.
void BuildCelebration(Engine& e, MatchSceneParts& parts) {
  constexpr Vec3 kStart{-4, 0, -39.5f};
  constexpr Vec3 kCameraAt{0, 1.8f, -31};
  constexpr Vec3 kLookAt{0, 1, -39.5f};
  GameObject* camera = e.CreateObject("CelebrationCamera");
  camera->transform().setPosition(kCameraAt);
  camera->transform().LookAt(kLookAt);
  camera->AddComponent<Camera>()->depth = 1;
  auto* manager = camera->AddComponent<GoalCeleberationManager>();
  if (parts.mainCamera) manager->mCamera = parts.mainCamera->GetComponent<Camera>();

  const struct {
    const char* name;
    const char* kit;
  } figures[] = {{"PlayerCelebration", "kit/player"}, {"OpponentCelebration", "kit/opponent"}};
  for (const auto& f : figures) {
    GameObject* figure = BuildFigure(e, f.name, "Untagged", kStart, 90, f.kit, /*keeper=*/false);
    auto* animation = figure->GetComponent<Animation>();
    for (const content::ClipSpec& c : content::CelebrationClips()) {
      animation->AddClip(
          {std::string(c.name), c.length, c.loops ? WrapMode::Loop : WrapMode::Once});
    }
    figure->AddComponent<CPlayerScript>();
    manager->players.emplace_back(figure);
  }
}

}  // namespace

void BuildUserTeam(Engine& e, MatchSceneParts& parts) {
  // Each player's spot when the user kicks off (where it starts) and when the computer does.
  // The taker stands 0.7 from the ball, so it is offered the kick-off pass even when it stops
  // short of its spot on the way back; the receiver is the most advanced of the others, so the
  // taker's own pass goes the same way as the kick-off pass. When the computer kicks off every
  // player waits in its own half outside the centre circle (9.15).
  const struct {
    const char* name;
    Role role;
    Vec3 userKickOff;
    Vec3 computerKickOff;
  } players[] = {
      {"PlayerAttackerLeft", Role::AttackerLeft, {-0.7f, 0, 0}, {-10, 0, 6}},
      {"PlayerAttackerRight", Role::AttackerRight, {-3, 0, -6}, {-10, 0, -6}},
      {"PlayerMidfielderLeft", Role::MidFielderLeft, {-14, 0, 12}, {-18, 0, 14}},
      {"PlayerMidfielderRight", Role::MidFielderRight, {-14, 0, -12}, {-18, 0, -14}},
      {"PlayerDefenderLeft", Role::DefenderLeft, {-32, 0, 10}, {-34, 0, 10}},
      {"PlayerDefenderRight", Role::DefenderRight, {-32, 0, -10}, {-34, 0, -10}},
  };
  std::vector<PlayerPosition*> spots;
  for (const auto& p : players) {
    GameObject* o =
        BuildFigure(e, p.name, "Player", p.userKickOff, 90, "kit/player", /*keeper=*/false);
    o->AddComponent<Player>()->playerType = p.role;
    o->AddComponent<PlayerBody>();
    GameObject* marker = e.CreateObject(std::string(p.name) + "ComputerKickOffSpot");
    marker->transform().setPosition(p.computerKickOff);
    auto* spot = o->AddComponent<PlayerPosition>();
    spot->InitialPositonTransform = o;
    spot->SecondaryPositonTransform = marker;
    spots.push_back(spot);
    parts.userPlayers.push_back(o);
  }
  GameObject* taker = parts.userPlayers[0].get();
  GameObject* receiver = parts.userPlayers[1].get();
  for (PlayerPosition* spot : spots) {
    spot->passingPlayer = &spot->gameObject() == receiver ? taker : receiver;
  }

  BuildJoystick(e);
  if (parts.playerGoalTrigger) {
    parts.playerGoalTrigger->AddComponent<PGTController>()->starterPlayer = taker;
  }
  if (parts.opponentGoalTrigger) parts.opponentGoalTrigger->AddComponent<OGTController>();
  BuildCelebration(e, parts);
}

}  // namespace sevens
