// The kick-off screen, "KickOffScene", between the selection (or the cup's fixtures) and the
// match: both teams' flags and names, the chosen kits put on the shared kit materials the match's
// player models wear, and the button that starts the match. Team 1 is always the user's.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/screen_texture.h"
#include "engine/ui/ui_components.h"
#include "game/frontend/team_textures.h"

namespace sevens {

class KickOffController : public Component {
  SEVENS_COMPONENT(KickOffController)

  // The image-based pair.
  Handle<ScreenTexture> Team1Flag;
  Handle<ScreenTexture> Team2Flag;
  Handle<ScreenText> Team1Name;
  Handle<ScreenText> Team2Name;
  // The retained-mode pair.
  Handle<UiImage> Team1FlagImg;
  Handle<UiImage> Team2FlagImg;
  Handle<UiText> Team1NameTxt;
  Handle<UiText> Team2NameTxt;
  Material* Team1Material = nullptr;
  Material* Team2Material = nullptr;
  Material* Team1HDMaterial = nullptr;
  Material* Team2HDMaterial = nullptr;

  static constexpr double kInterstitialDelay = 0.5;

  KickOffController();
  void Start() override;

  void KickOffClick();
  void BackClick();
};

}  // namespace sevens
