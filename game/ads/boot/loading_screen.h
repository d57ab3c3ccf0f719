// The loading screen of the boot: the game's name, a bar that fills over the wait for the first
// scene, and what became of the remote ad configuration.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_components.h"

namespace sevens {

class LoadingScreen : public Component {
  SEVENS_COMPONENT(LoadingScreen)

  // The bar's fill, anchored at its left: its width follows the wait.
  Handle<UiRect> fill;
  float fullWidth = 600;
  Handle<UiText> status;

  void Update() override;
};

}  // namespace sevens
