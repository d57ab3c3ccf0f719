/*
 * Draws its buttons afresh on each OnGUI pass and acts on a click within that same pass, calling
 * the shared AdsManager directly. The interstitial buttons come from a table of captions and
 * member functions; the banner button takes the row after them, with its caption and action chosen
 * by showingBanner.
 */
#include "game/ads/facade/plugin_test.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/gui.h"
#include "game/ads/facade/ads_manager.h"

namespace sevens {
namespace {

struct InterstitialButton {
  const char* text;
  void (AdsManager::*show)();
};

// Table order is screen order, top to bottom. A new entry needs no other change: the banner button
// moves down one row.
constexpr InterstitialButton kInterstitials[] = {
    {"Show Admob Interstitial", &AdsManager::ShowAdmobInterstitial},
    {"Show Chartboost Interstitial", &AdsManager::ShowChartboostInterstitial},
    {"Show Heyzap Interstitial", &AdsManager::ShowHeyzapInterstitial},
    {"Show Leadbolt Interstitial", &AdsManager::ShowLeadboltInterstitial},
    {"Show StartApp Interstitial", &AdsManager::ShowStartAppInterstitial},
    {"Show AdBuddiz Interstitial", &AdsManager::ShowAdBuddizInterstitial},
};

// Button i of the column: the full width, a tenth of the height tall, below a 60-pixel margin
// with a gap of a hundredth of the height above each.
GuiRect ButtonRect(int i, float width, float height) {
  // At a height of 1000, button 0 starts at 10 + 60 = 70 and is 100 tall; button 1 starts at 20 +
  // 60 + 100 = 180, which leaves the gap of 10.
  const auto k = static_cast<float>(i);
  return {0, height * 0.01f * (k + 1) + 60 + height * 0.1f * k, width, height * 0.1f};
}

}  // namespace

void PluginTest::Awake() {
  AdsManager* ads = AdsManager::SharedObject();
  ads->SetTestAdDelay(2);
  ads->DisableTestMode();
  ads->DisableLogger();
  ads->showBannerAtTop = false;
  ads->ChartboostAppSignature.clear();
  ads->admobBannerID.clear();
  ads->StartAppDeveloperID.clear();
  ads->ChartboostAppID.clear();
  ads->admobIntertitialID.clear();
  ads->HeyzapPublisherID.clear();
  ads->LeadboltApiKey.clear();
  ads->AdBuddizPublisherKey.clear();
  ads->StartAppID.clear();
  ads->Initialize();
  ads->ShowBanner();
  engine().time().timeScale = 0;
}

void PluginTest::OnGUI() {
  Gui& gui = Gui::Of(engine());
  const Input& input = *engine().Module<Input>();
  const auto width = static_cast<float>(input.screenWidth());
  const auto height = static_cast<float>(input.screenHeight());
  AdsManager* ads = AdsManager::SharedObject();
  int i = 0;
  for (const InterstitialButton& button : kInterstitials) {
    // The index advances whether or not the button is clicked, so it ends at 6, the banner
    // button's row.
    if (gui.Button(ButtonRect(i++, width, height), button.text)) (ads->*button.show)();
  }
  if (showingBanner) {
    if (gui.Button(ButtonRect(i, width, height), "Hide Admob Banner")) {
      showingBanner = false;
      ads->HideBanner();
    }
  } else if (gui.Button(ButtonRect(i, width, height), "Show Admob Banner")) {
    showingBanner = true;
    ads->ShowBanner();
  }
}

}  // namespace sevens
