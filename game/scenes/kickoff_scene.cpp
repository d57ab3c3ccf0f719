/*
 * Builds the screen before a match: two kit figures, each with a flag above and a name below, and
 * buttons to go back or kick off. The flag images and name texts start empty and are handed to
 * KickOffController, which also gets the kit materials and both buttons' clicks.
 */
#include "game/ads/kickof_scene_ads.h"
#include "game/frontend/kickoff_controller.h"
#include "game/scenes/frontend_scenes.h"
#include "game/scenes/menu_layout.h"

namespace sevens {
namespace {

using namespace menu_layout;

// Each team on its side: the flag above its kit figure and the name below it.
constexpr float kSideX = 210;
constexpr float kFlagY = 215;
constexpr float kNameY = -215;

}  // namespace

void BuildKickOffScene(Engine& e) {
  AddKitCamera(e);
  AddKitFigure(e, "Team1Figure", -kSideX, KitMaterials::Team1HDMaterial.name);
  AddKitFigure(e, "Team2Figure", kSideX, KitMaterials::Team2HDMaterial.name);

  GameObject& canvas = *AddCanvas(e, "KickOffCanvas");
  AddTitle(e, canvas, "KICK-OFF");
  // Created before the flags, names and buttons, since the loop stores its handles here and both
  // buttons bind to it.
  auto* kickOff = e.CreateObject("KickOffController")->AddComponent<KickOffController>();
  // Passed by address, so the controller reaches the shared KitMaterials entries themselves; the
  // figures above name the HD pair.
  kickOff->Team1Material = &KitMaterials::Team1Material;
  kickOff->Team2Material = &KitMaterials::Team2Material;
  kickOff->Team1HDMaterial = &KitMaterials::Team1HDMaterial;
  kickOff->Team2HDMaterial = &KitMaterials::Team2HDMaterial;
  e.CreateObject("KickofSceneAds")->AddComponent<KickofSceneAds>();

  // Side -1 gives Team1, the user's, at x = -210; side 1 gives Team2 at x = 210.
  for (const float side : {-1.0f, 1.0f}) {
    const bool user = side < 0;
    const std::string team = user ? "Team1" : "Team2";
    UiImage* flag =
        AddImage(*AddRect(e, team + "Flag", canvas, {{side * kSideX, kFlagY}, {160, 100}}), "");
    UiText* name = AddText(e, team + "Name", canvas, {{side * kSideX, kNameY}, {400, 50}}, "", 34)
                       ->GetComponent<UiText>();
    (user ? kickOff->Team1FlagImg : kickOff->Team2FlagImg) = flag;
    (user ? kickOff->Team1NameTxt : kickOff->Team2NameTxt) = name;
  }
  AddText(e, "Versus", canvas, {{0, 20}, {160, 90}}, "VS", 64, kDim);

  Bind(*AddButton(e, "BackBtn", canvas, kBackPlace, "ui/button_back", "BACK", 28), *kickOff,
       &KickOffController::BackClick);
  // Anchored to the bottom edge, so 24 is measured up from there, not from the centre.
  Bind(*AddButton(e, "KickOffBtn", canvas, {{0, 24}, {320, 92}, kBottom}, "ui/button_play",
                  "KICK OFF", 36),
       *kickOff, &KickOffController::KickOffClick);
  AddBackKey(e);
}

}  // namespace sevens
