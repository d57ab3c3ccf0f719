/*
 * Runs the house ad page from hidden, through a delayed opening, to closed by a tap or the close
 * button. The picture and its address are read from AdManager, so SetMenuAdTexture has to run
 * after the picture is stored there.
 */
#include "game/ads/boot/menu_ad_page.h"

#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/tween/tweener.h"
#include "game/ads/ad_manager.h"
#include "game/ads/social/store_pages.h"

namespace sevens {

MenuAdPage* MenuAdPage::instance = nullptr;

MenuAdPage::MenuAdPage() {
  // Open schedules the step by this same string, so the two must change together.
  DefineStep("showMenuAd", [this] { showMenuAd(); });
}

void MenuAdPage::Awake() {
  instance = this;
  // Hidden only after instance is set, so others can still reach the page to open it.
  gameObject().SetActive(false);
}

void MenuAdPage::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MenuAdPage::Open() {
  const float delay = AdManager::instance ? AdManager::instance->menuAdDelay : 1;
  Invoke("showMenuAd", delay);
}

void MenuAdPage::showMenuAd() {
  gameObject().SetActive(true);
  Tweener* tweens = engine().Module<Tweener>();
  if (MenuAdImg && tweens) {
    TweenOptions unscaled;
    // The picture fades in even while the game's time scale is zero.
    unscaled.ignoreTimeScale = true;
    tweens->AlphaTo(&MenuAdImg->gameObject(), 1, 1, unscaled);
  }
  if (CloseBtn && tweens) {
    CloseBtn->transform().setLocalScale({1, 1, 1});
    // The full size is read back before the button is shrunk, as the tween's target.
    const Vec3 full = CloseBtn->transform().localScale();
    CloseBtn->transform().setLocalScale({0, 0, full.z});
    TweenOptions spring;
    spring.delay = 2.5f;
    spring.easing = "spring";
    tweens->ScaleTo(CloseBtn.get(), full, 0.4f, spring);
  }
}

void MenuAdPage::Close() { gameObject().SetActive(false); }

void MenuAdPage::MenuAdClick() {
  const std::string link = AdManager::instance ? AdManager::instance->MenuAdLinkTo : "";
  Log::Info("MenuAdLink=" + OutsideText(link));
  // The address comes from a downloaded document: only web and store pages are opened.
  if (!link.empty() && WebAddressFor(link, UrlOpenerSettings{})) OpenOutsidePage(link);
  // The page closes whether or not the address was opened.
  Close();
}

void MenuAdPage::SetMenuAdTexture() {
  if (MenuAdImg && AdManager::instance) MenuAdImg->sprite = AdManager::instance->menuAdImg;
}

}  // namespace sevens
