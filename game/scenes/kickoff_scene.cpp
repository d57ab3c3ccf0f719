#include "game/ads/facade/kickof_scene_ads.h"
#include "game/frontend/kickoff_controller.h"
#include "game/scenes/frontend_scenes.h"
#include "game/scenes/menu_layout.h"

namespace sevens {
namespace {

using namespace menu_layout;

// Each team on its side: the flag above its kit figure and the name below it.
constexpr float kSideX = 210;
constexpr float kFlagY = 215;
constexpr Vec2 kFlagSize{160, 100};
constexpr float kNameY = -215;

}  // namespace

void BuildKickOffScene(Engine& e) {
  AddKitCamera(e);
  AddKitFigure(e, "Team1Figure", -kSideX, KitMaterials::Team1HDMaterial.name);
  AddKitFigure(e, "Team2Figure", kSideX, KitMaterials::Team2HDMaterial.name);

  GameObject& canvas = *AddCanvas(e, "KickOffCanvas");
  // Narrow enough to fit between the two flags when the ad banner takes them both down.
  AddTitle(e, canvas, "KICK-OFF", 2 * (kSideX - kFlagSize.x / 2) - 10);
  auto* kickOff = e.CreateObject("KickOffController")->AddComponent<KickOffController>();
  kickOff->Team1Material = &KitMaterials::Team1Material;
  kickOff->Team2Material = &KitMaterials::Team2Material;
  kickOff->Team1HDMaterial = &KitMaterials::Team1HDMaterial;
  kickOff->Team2HDMaterial = &KitMaterials::Team2HDMaterial;
  e.CreateObject("KickofSceneAds")->AddComponent<KickofSceneAds>();

  for (const float side : {-1.0f, 1.0f}) {
    const bool user = side < 0;
    const std::string team = user ? "Team1" : "Team2";
    GameObject* flagRect = AddRect(e, team + "Flag", canvas, {{side * kSideX, kFlagY}, kFlagSize});
    // Above the figure's head: it shrinks towards it under the banner, never onto it.
    KeepClearOfBanner(*flagRect, BannerFit::ShrinkDown);
    UiImage* flag = AddImage(*flagRect, "");
    UiText* name = AddText(e, team + "Name", canvas, {{side * kSideX, kNameY}, {400, 50}}, "", 34)
                       ->GetComponent<UiText>();
    (user ? kickOff->Team1FlagImg : kickOff->Team2FlagImg) = flag;
    (user ? kickOff->Team1NameTxt : kickOff->Team2NameTxt) = name;
  }
  AddText(e, "Versus", canvas, {{0, 20}, {160, 90}}, "VS", 64, kDim);

  Bind(*AddBackButton(e, canvas), *kickOff, &KickOffController::BackClick);
  Bind(*AddButton(e, "KickOffBtn", canvas, {{0, 24}, {320, 92}, kBottom}, "ui/button_play",
                  "KICK OFF", 36),
       *kickOff, &KickOffController::KickOffClick);
  AddBackKey(e);
}

}  // namespace sevens
