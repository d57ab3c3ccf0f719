// Small components of the older image-based screens, which place pictures and texts in screen
// pixels: sizes and font sizes scaled to the screen, a picture kept on a laid-out rect, and the
// switch to full-screen mode on the first run.
#pragma once

#include "engine/core/component.h"

namespace sevens {

// Scales its picture's pixel rectangle by (screen width / 480) before the first frame; the
// rectangle's corner stays where it is.
class ScreenSizeManager : public Component {
  SEVENS_COMPONENT(ScreenSizeManager)

  static constexpr int kReferenceWidth = 480;

  void Start() override;
};

// Keeps its text's font size at `fontSize` for an 800-pixel-high screen.
class TextScaling : public Component {
  SEVENS_COMPONENT(TextScaling)

  static constexpr int kReferenceHeight = 800;

  int fontSize = 10;

  void FixedUpdate() override;
};

// Switches to full-screen mode the first time the game runs.
class FullScreenController : public Component {
  SEVENS_COMPONENT(FullScreenController)

  static constexpr double kDelay = 1.0;

  FullScreenController();
  void Awake() override;
};

// Keeps an image-based picture on its object's retained-mode rect, so an older button can sit in
// a laid-out panel and follow its tweens.
class ScreenTextureOnRect : public Component {
  SEVENS_COMPONENT(ScreenTextureOnRect)

  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Follow();
};

}  // namespace sevens
