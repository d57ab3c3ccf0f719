/*
 * Checks that the ads facade is a holder of settings whose show, hide and event calls do nothing.
 * The tests reach the one shared object through SharedObject and compare its fields as a single
 * list of text, so that an unexpected change to any listed field shows. Two other classes write to
 * it: the audio manager sets its configuration while the splash scene starts, and adsShow replaces
 * two identifiers when it is added to an object. The test reports are the exception to doing
 * nothing, as they move the counter and the last message of SALogger, which are static and need no
 * window.
 */
#include "game/ads/facade/ads_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/gui.h"
#include "game/ads/facade/ads_show.h"
#include "game/diag/sa_logger.h"
#include "game/match/audio_manager.h"
#include "tests/game/game_fixture.h"

namespace sevens {
namespace {

// Every field of the facade, as text, in one list.
std::vector<std::string> Configuration(const AdsManager& a) {
  // The expected lists below are matched by position, so a new field needs its place here and in
  // both of them. std::to_string gives a bool as 0 or 1 and a float with six decimals, hence
  // "0.000000" for no delay.
  return {std::to_string(a.testMode),
          std::to_string(a.loggerEnabled),
          std::to_string(a.delay),
          std::to_string(a.showBannerAtTop),
          a.admobAccountID,
          a.admobBannerID,
          a.admobIntertitialID,
          a.ChartboostAppID,
          a.ChartboostAppSignature,
          a.HeyzapPublisherID,
          a.LeadboltApiKey,
          a.AdBuddizPublisherKey,
          a.StartAppID,
          a.StartAppDeveloperID,
          a.BrisaAdsId};
}

using AdsManagerTest = GameFixture;

TEST_F(AdsManagerTest, SharedObjectMakesOneFacadeOnFirstUseWithItsDefaults) {
  EXPECT_EQ(AdsManager::instance, nullptr);
  AdsManager* first = AdsManager::SharedObject();
  AdsManager* second = AdsManager::SharedObject();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(AdsManager::instance, first);
  EXPECT_FALSE(AdsManager::allowConstructor);
  EXPECT_EQ(Configuration(*first), (std::vector<std::string>{"0", "1", "0.000000", "0", "", "", "",
                                                             "", "", "", "", "", "", "", ""}));
  // The changes go in through one pointer and are read through the other, which shows that both
  // callers share the settings.
  first->SetTestAdDelay(2.5f);
  first->DisableLogger();
  // Test mode is off by default, so it is switched on first; otherwise DisableTestMode could do
  // nothing and still pass.
  first->testMode = true;
  first->DisableTestMode();
  EXPECT_EQ(second->delay, 2.5f);
  EXPECT_FALSE(second->loggerEnabled);
  EXPECT_FALSE(second->testMode);
  // Scene changes leave it alone.
  engine->RegisterScene("Empty", [](Engine&) {});
  engine->LoadSceneImmediately("Empty");
  Frames(2);
  EXPECT_EQ(AdsManager::SharedObject(), first);
}

TEST_F(AdsManagerTest, TheAudioManagerConfiguresTheNetworksPublishedTestIdentifiers) {
  // Both values differ from what is expected after the splash, so the configuration has to
  // overwrite old settings and not just fill in empty ones.
  AdsManager::SharedObject()->ChartboostAppID = "left over from before";
  AdsManager::SharedObject()->testMode = true;
  engine->RegisterScene("MainMenu", [](Engine&) {});
  engine->LoadSceneImmediately("Splash");
  Frames(1);
  ASSERT_NE(AudioManager::au, nullptr);
  // test mode, logger, delay, banner at the top, then the identifiers in field order.
  EXPECT_EQ(Configuration(*AdsManager::SharedObject()),
            (std::vector<std::string>{
                "0", "0", "0.000000", "1", "ca-app-pub-3940256099942544~3347511713",
                "ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/1033173712",
                "", "", "", "", "", "", "", ""}));

  // The log window shows the two AdMob units on and every other network off.
  SALogger::CreateLogger(*engine);
  // The window's labels are in the draw list only once a frame has drawn them.
  Frames(1);
  std::vector<std::string> lines;
  for (const GuiDrawCommand& c : Gui::Of(*engine).drawList()) {
    if (c.kind == GuiDrawCommand::Kind::Label) lines.push_back(c.text);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "AdsManager", "Heyzap Ints. OFF", "Admob Banner", "Admob Interstitial",
                       "Chartboost Ints. OFF", "Leadbolt Ints. OFF", "AdBuddiz Ints. OFF",
                       "StartApp Ints. OFF", "brisaADS Ints. OFF", "RL:None"}));
  EXPECT_NEAR(SALogger::salogger->windowRect.height, SALogger::salogger->GUIV(324), 1e-3);
}

TEST_F(AdsManagerTest, ShowHideAndEventOperationsHaveNoEffect) {
  AdsManager& ads = *AdsManager::SharedObject();
  // With identifiers set, the calls below have something to act on, so their doing nothing is not
  // just the result of an empty configuration.
  ads.admobBannerID = kAdmobTestBanner;
  ads.StartAppID = "some-start-app-id";
  const std::vector<std::string> before = Configuration(ads);
  const size_t objects = engine->AllObjects().size();
  // The capture starts after the preparations, so any record in it comes from the calls or from
  // the frames after them.
  ScopedLogCapture log;

  ads.Initialize();
  ads.Init();
  ads.DidShowAd();
  ads.DidClick();
  ads.DidHideAd();
  ads.DidFailToShowAd("no fill");
  ads.DidCacheAd();
  ads.ShowAdBuddizInterstitial();
  ads.HideAdBuddizInterstitial();
  ads.ShowChartboostInterstitial();
  ads.HideChartboostInterstitial();
  ads.ShowHeyzapInterstitial();
  ads.HideHeyzapInterstitial();
  ads.ShowLeadboltInterstitial();
  ads.HideLeadboltInterstitial();
  ads.ShowStartAppInterstitial();
  ads.HideStartAppInterstitial();
  ads.ShowAdmobInterstitial();
  ads.HideAdmobInterstitial();
  ads.ShowAutoAd();
  ads.ShowBanner();
  ads.HideBanner();
  ads.ShowBrisaADS();
  ads.onModuleClosedEvent("placement");
  ads.onModuleFailedEvent("placement", "error", true);
  ads.onModuleLoadedEvent("placement");
  ads.onModuleCachedEvent("placement");
  ads.onReceiveAd();
  ads.onFailedToReceiveAd();
  // Work that a call had put off to a later frame would come to light here, as a new object, a log
  // record or a changed field.
  Frames(3);

  EXPECT_EQ(Configuration(ads), before);
  EXPECT_EQ(engine->AllObjects().size(), objects);
  EXPECT_TRUE(log.sink().Records().empty());
  // The event methods leave the counter alone, unlike the TestAd reports in the next test.
  EXPECT_EQ(SALogger::Requests, 0);
  EXPECT_EQ(SALogger::str, "None");
}

TEST_F(AdsManagerTest, TestReportsCountInTheLogWindowEvenWithoutOne) {
  AdsManager& ads = *AdsManager::SharedObject();
  // No log window is created in this test. One counter serves all networks: Chartboost's first
  // report is numbered 3, because Heyzap has used 1 and 2.
  ads.TestAdFetched("Heyzap");
  EXPECT_EQ(SALogger::str, "Heyzap Fetched. 1");
  ads.TestAdShown("Heyzap");
  EXPECT_EQ(SALogger::str, "Heyzap Shown. 2");
  ads.TestAdDidHide("Chartboost");
  EXPECT_EQ(SALogger::str, "Chartboost Hide. 3");
  SALogger::Log("");
  EXPECT_EQ(SALogger::str, " 4");
}

TEST_F(AdsManagerTest, AdsShowPointsTheInterstitialAtTheTestUnitAndClearsBrisaAds) {
  AdsManager& ads = *AdsManager::SharedObject();
  ads.admobIntertitialID = "ca-app-pub-1111111111111111/2222222222";
  ads.BrisaAdsId = "brisa-0001";
  // This value is there to stay, and shows that adsShow touches only the other two.
  ads.admobBannerID = "kept as it is";
  // No frame runs before the checks, so the identifiers must change while the component is being
  // added.
  auto* component = engine->CreateObject("AdsShow")->AddComponent<adsShow>();
  EXPECT_EQ(ads.admobIntertitialID, kAdmobTestInterstitial);
  EXPECT_EQ(ads.BrisaAdsId, "");
  EXPECT_EQ(ads.admobBannerID, "kept as it is");
  const std::vector<std::string> before = Configuration(ads);
  component->callBrisaAds();
  component->AdmobInterstital();
  EXPECT_EQ(Configuration(ads), before);
}

}  // namespace
}  // namespace sevens
