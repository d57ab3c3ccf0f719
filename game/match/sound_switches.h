// The two image-based sound switches of the older screens: each shows its on or off picture from
// its flag and flips the flag when pressed.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/screen_press.h"

namespace sevens {

class MusicButton : public Component {
  SEVENS_COMPONENT(MusicButton)

  std::string onTexture = "ui/music_on";
  std::string offTexture = "ui/music_off";

  void Update() override;
  // Flips the music switch, stores it and starts or stops the music.
  void Press();

 private:
  ScreenPress press_;
};

class SFXButton : public Component {
  SEVENS_COMPONENT(SFXButton)

  std::string onTexture = "ui/sfx_on";
  std::string offTexture = "ui/sfx_off";

  void Update() override;
  // Flips the effects switch and stores it.
  void Press();

 private:
  ScreenPress press_;
};

}  // namespace sevens
