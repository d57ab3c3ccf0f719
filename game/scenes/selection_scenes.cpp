#include "game/frontend/team_selection.h"
#include "game/scenes/frontend_scenes.h"
#include "game/scenes/menu_layout.h"

namespace sevens {
namespace {

using namespace menu_layout;

// The flag sits left of centre with the team's name under it; the kit figure stands right of
// centre; the arrows step through the teams either side of both.
constexpr Vec2 kFlagAt{-200, 50};
constexpr Vec2 kFlagSize{256, 160};
constexpr Vec2 kNameAt{-200, -80};
constexpr float kFigureX = 200;
constexpr float kArrowX = 430;

// Builds the screen around `handler`; returns the flag picture, which gets the controller.
template <class Handler>
GameObject& BuildSelection(Engine& e, const char* title, Handler& handler,
                           const std::string& material) {
  AddKitCamera(e);
  AddKitFigure(e, "KitFigure", kFigureX, material);

  GameObject& canvas = *AddCanvas(e, "SelectionCanvas");
  // No picture over the whole screen: the kit figure stands behind the canvas.
  AddTitle(e, canvas, title);
  GameObject* flag = AddRect(e, "TeamFlag", canvas, {kFlagAt, kFlagSize});
  AddImage(*flag, "");
  AddText(e, "TeamName", canvas, {kNameAt, {360, 60}}, "", 40)
      ->AddComponent<TeamNameController>()
      ->TeamNames = TeamNames();

  // The keyboard's Left and Right (and a pad's) step through the teams as these arrows do.
  UiButton* previous =
      AddButton(e, "PrevTeamBtn", canvas, {{-kArrowX, 0}, {96, 140}}, "ui/arrow_left", "<", 56);
  Bind(*previous, handler, &Handler::PrevTeamClick);
  previous->gameObject().AddComponent<UiArrowKey>()->direction = {-1, 0};
  UiButton* next =
      AddButton(e, "NextTeamBtn", canvas, {{kArrowX, 0}, {96, 140}}, "ui/arrow_right", ">", 56);
  Bind(*next, handler, &Handler::NextTeamClick);
  next->gameObject().AddComponent<UiArrowKey>()->direction = {1, 0};
  Bind(*AddBackButton(e, canvas), handler, &Handler::BackClick);
  Bind(*AddButton(e, "NextBtn", canvas, kNextPlace, "ui/button_next", "NEXT", 32), handler,
       &Handler::NextClick);
  AddBackKey(e);
  return *flag;
}

}  // namespace

void BuildFirstTeamSelectionScene(Engine& e) {
  auto* handler =
      e.CreateObject("FirstTeamSelectionHandler")->AddComponent<FirstTeamSelectionHandler>();
  handler->Team1Material = &KitMaterials::Team1Material;
  handler->Team1HDMaterial = &KitMaterials::Team1HDMaterial;
  handler->Team2Material = &KitMaterials::Team2Material;
  handler->Team2HDMaterial = &KitMaterials::Team2HDMaterial;
  GameObject& flag =
      BuildSelection(e, "CHOOSE YOUR TEAM", *handler, KitMaterials::Team1HDMaterial.name);
  FillTeamLists(*flag.AddComponent<TeamSelectionController>());
}

void BuildSecondTeamSelectionScene(Engine& e) {
  auto* handler =
      e.CreateObject("SecondTeamSelectionHandler")->AddComponent<SecondTeamSelectionHandler>();
  handler->Team2Material = &KitMaterials::Team2Material;
  handler->Team2HDMaterial = &KitMaterials::Team2HDMaterial;
  GameObject& flag =
      BuildSelection(e, "CHOOSE YOUR OPPONENT", *handler, KitMaterials::Team2HDMaterial.name);
  FillTeamLists(*flag.AddComponent<TeamSelectionController2>());
}

}  // namespace sevens
