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
constexpr float kCameraHeight = 1.0f;
constexpr float kFieldOfView = 60;

float WorldPerReferenceUnit() {
  const float halfHeight =
      kCameraDistance * std::tan(kFieldOfView / 2 * std::numbers::pi_v<float> / 180);
  return halfHeight / (kReference.y / 2);
}

}  // namespace

GameObject* AddCanvas(Engine& engine, std::string name, int sortOrder) {
  GameObject* o = engine.CreateObject(std::move(name));
  auto* canvas = o->AddComponent<Canvas>();
  canvas->referenceResolution = kReference;
  canvas->matchWidthOrHeight = 1;
  canvas->sortOrder = sortOrder;
  return o;
}

GameObject* AddRect(Engine& engine, std::string name, GameObject& parent, const Place& place) {
  GameObject* o = engine.CreateObject(std::move(name), &parent.transform());
  auto* rect = o->AddComponent<UiRect>();
  rect->anchorMin = rect->anchorMax = place.anchor;
  rect->pivot = place.pivot.value_or(place.anchor);
  rect->anchoredPosition = place.position;
  rect->size = place.size;
  return o;
}

GameObject* AddFullRect(Engine& engine, std::string name, GameObject& parent) {
  GameObject* o = engine.CreateObject(std::move(name), &parent.transform());
  auto* rect = o->AddComponent<UiRect>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->size = {0, 0};
  return o;
}

UiImage* AddImage(GameObject& o, std::string sprite, Color color, bool catchesTouches) {
  auto* image = o.AddComponent<UiImage>();
  image->sprite = std::move(sprite);
  image->color = color;
  image->raycastTarget = catchesTouches;
  return image;
}

UiText* AddLabel(GameObject& o, std::string text, int fontSize, Color color, TextAnchor alignment) {
  auto* label = o.AddComponent<UiText>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  // Labels never hide a button from the finger.
  label->raycastTarget = false;
  return label;
}

GameObject* AddText(Engine& engine, std::string name, GameObject& parent, const Place& place,
                    std::string text, int fontSize, Color color) {
  GameObject* o = AddRect(engine, std::move(name), parent, place);
  AddLabel(*o, std::move(text), fontSize, color);
  return o;
}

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

UiButton* AddButton(Engine& engine, const std::string& name, GameObject& parent, const Place& place,
                    std::string sprite, std::string caption, int fontSize) {
  GameObject* o = AddRect(engine, name, parent, place);
  AddImage(*o, std::move(sprite), {}, /*catchesTouches=*/true);
  auto* button = o->AddComponent<UiButton>();
  AddLabel(*AddFullRect(engine, name + "Label", *o), std::move(caption), fontSize);
  return button;
}

void AddBackKey(Engine& engine) {
  engine.CreateObject("BackKey")->AddComponent<ButtonAction>()->buttonType =
      ButtonAction::Buttons::Back;
}

std::vector<std::string> TeamNames() {
  std::vector<std::string> names;
  for (int i = 0; i < kTeams; ++i) names.push_back(content::Team(i).name);
  return names;
}

void AddKitCamera(Engine& engine) {
  GameObject* o = engine.CreateObject("KitCamera");
  o->transform().setPosition({0, kCameraHeight, -kCameraDistance});
  o->AddComponent<Camera>()->fieldOfView = kFieldOfView;
}

void AddKitFigure(Engine& engine, const std::string& name, float x, const std::string& material) {
  // Facing the camera.
  BuildFigure(engine, name, "Untagged", {x * WorldPerReferenceUnit(), 0, 0}, 180, material,
              /*keeper=*/false);
}

}  // namespace sevens::menu_layout
