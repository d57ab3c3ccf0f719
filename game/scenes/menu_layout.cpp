#include "game/scenes/menu_layout.h"

#include <cmath>
#include <numbers>

#include "engine/render/camera.h"
#include "game/content/teams.h"
#include "game/frontend/button_action.h"
#include "game/frontend/inset_clearance.h"
#include "game/scenes/match_scene.h"

namespace sevens::menu_layout {
namespace {

// The kit camera stands this far in front of the figures, at chest height, looking straight at
// them, so a reference unit of the canvas is the same length on the figures' plane on every
// screen (both follow the screen's height).
constexpr float kCameraDistance = 3.5f;
// Figures stand at y 0, so their feet appear about 178 reference units below the screen's centre
// (1 / 0.00561).
constexpr float kCameraHeight = 1.0f;
constexpr float kFieldOfView = 60;

// Half the view's height at the figures' distance, divided by half the canvas's height: 3.5 *
// tan(30°) = 2.02, over 360, gives about 0.0056 world units per reference unit.
float WorldPerReferenceUnit() {
  const float halfHeight =
      kCameraDistance * std::tan(kFieldOfView / 2 * std::numbers::pi_v<float> / 180);
  return halfHeight / (kReference.y / 2);
}

}  // namespace

void AddBackground(Engine& engine, GameObject& canvas, std::string sprite) {
  AddImage(*AddFullRect(engine, "Background", canvas), std::move(sprite));
}

namespace {

constexpr float kTitleTop = 30;
constexpr float kTitleHeight = 70;
constexpr float kBannerGap = 8;

}  // namespace

void AddTitle(Engine& engine, GameObject& canvas, std::string text, float width) {
  // At most 500 wide, which clears the back button on a 4:3 screen.
  KeepClearOfBanner(*AddText(engine, "Title", canvas,
                             {{0, -kTitleTop}, {width, kTitleHeight}, kTop}, std::move(text), 44));
}

void KeepClearOfBanner(GameObject& o, BannerFit fit) {
  auto* clearance = o.AddComponent<InsetClearance>();
  clearance->gap = fit == BannerFit::ShrinkUnderTitle ? kTitleHeight + 2 * kBannerGap : kBannerGap;
  clearance->keepBottom = fit != BannerFit::MoveDown;
}

UiButton* AddBackButton(Engine& engine, GameObject& canvas) {
  UiButton* back = AddButton(engine, "BackBtn", canvas, kBackPlace, "ui/button_back", "BACK", 28);
  KeepClearOfBanner(back->gameObject());
  return back;
}

void AddBackKey(Engine& engine) {
  engine.CreateObject("BackKey")->AddComponent<ButtonAction>()->buttonType =
      ButtonAction::Buttons::Back;
}

std::vector<std::string> TeamNames() {
  std::vector<std::string> names;
  // Index i here is the same team as entry i of the lists FillTeamLists fills, so the order must
  // stay.
  for (int i = 0; i < kTeams; ++i) names.push_back(content::Team(i).name);
  return names;
}

void AddKitCamera(Engine& engine) {
  GameObject* o = engine.CreateObject("KitCamera");
  // Figures stand at z 0, which makes this offset exactly the distance WorldPerReferenceUnit
  // assumes.
  o->transform().setPosition({0, kCameraHeight, -kCameraDistance});
  o->AddComponent<Camera>()->fieldOfView = kFieldOfView;
}

// An `x` of 200 becomes about 1.12 world units right of centre.
void AddKitFigure(Engine& engine, const std::string& name, float x, const std::string& material) {
  // Facing the camera.
  BuildFigure(engine, name, "Untagged", {x * WorldPerReferenceUnit(), 0, 0}, 180, material,
              /*keeper=*/false);
}

}  // namespace sevens::menu_layout
