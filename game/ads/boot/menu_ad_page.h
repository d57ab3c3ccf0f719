// The house ad: a picture over the whole screen that the remote ad configuration names, shown
// once a run, a second after the first menu scene has loaded. A tap on the picture opens the
// configured address; the close button (which springs in after a while) just closes it.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_components.h"

namespace sevens {

class MenuAdPage : public Component {
  SEVENS_COMPONENT(MenuAdPage)

  static MenuAdPage* instance;

  Handle<UiImage> MenuAdImg;
  Handle<GameObject> CloseBtn;

  MenuAdPage();
  void Awake() override;
  void OnDestroy() override;

  void Open();
  void showMenuAd();
  void Close();
  void MenuAdClick();
  void SetMenuAdTexture();
};

}  // namespace sevens
