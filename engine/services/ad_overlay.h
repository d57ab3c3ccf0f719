// What the simulated ad networks put on the screen: a full-screen ad (a plain-text creative that
// names the network and the kind of ad, a close button, and for a rewarded video a countdown and
// a progress bar) and the banner strip at the top. Both are canvases of the retained UI, kept
// across scene loads, so they exist headless and the desktop draws them like any other canvas:
// the full-screen one over everything, modal, taking every touch and key while up; the banner
// over the game's screens and under its dialogs, taking its strip from the screens' layout.
#pragma once

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_components.h"

namespace sevens {

class AdOverlay {
 public:
  static constexpr int kFullScreenSortOrder = kOverlaySortOrder + 100;
  static constexpr int kBannerSortOrder = sevens::kBannerSortOrder;

  // `onClose` runs when the close (or skip) button is pressed, `onClick` when the creative is,
  // `onBannerClick` when the banner is.
  AdOverlay(Engine& engine, std::function<void()> onClose, std::function<void()> onClick,
            std::function<void()> onBannerClick);

  // `rewarded` shows the countdown and the progress bar, and "SKIP" until the video ends.
  void Open(const std::string& title, const std::string& kind, bool rewarded);
  // Seconds since it opened, of a video `length` long.
  void Progress(double elapsed, double length);
  void Close();

  void ShowBanner(const std::string& title);
  void HideBanner();

 private:
  void BuildFullScreen();
  void BuildBanner();

  Engine& engine_;
  std::function<void()> onClose_;
  std::function<void()> onClick_;
  std::function<void()> onBannerClick_;
  bool rewarded_ = false;
  Handle<GameObject> root_, hint_, countdown_, progressBack_, progressFill_;
  Handle<UiText> title_, kind_, countdownText_, closeLabel_;
  Handle<GameObject> bannerRoot_;
  Handle<UiText> bannerText_;
};

}  // namespace sevens
