// The placement flow: both rotations with their disabled slots, the gap between interstitials
// on the game clock, the master switch, the delayed load and its reschedule, and where a
// rewarded video's outcome goes.
#include "tests/game/ads/ads_fixture.h"

namespace sevens {
namespace {

class AdManagerTest : public AdsFixture {};

// Both rotations get the same list and must move in step, so one expected index serves for the
// two. With {2, 0, 3} an advance from 0 passes the disabled entry 1 and lands on 2, and the next
// one wraps to 0. With {0, 2, 0} the three steps go from 1 to 2 to 0 and back to 1, the one
// enabled slot. An empty list leaves both indexes at 0.
TEST_F(AdManagerTest, RotationsSkipDisabledSlotsAtMostThreeStepsAtATime) {
  struct Case {
    std::vector<int32_t> list;
    int32_t initial;
    std::vector<int32_t> next;  // the index after each further advance
  };
  const Case cases[] = {
      {{1, 2, 3}, 0, {1, 2, 0, 1}},
      {{0, 2, 0}, 1, {1, 1}},
      // Three disabled slots in a row: the advance stops on one.
      {{0, 0, 0}, 2, {2, 2}},
      {{2, 0, 3}, 0, {2, 0, 2}},
      {{}, 0, {0}},
  };
  for (const Case& c : cases) {
    manager->RotationAdsList = c.list;
    manager->RotationVideoAdsList = c.list;
    manager->SetInitialAdIndex();
    const std::string label = RotationText(c.list);
    EXPECT_EQ(manager->AdIndexAtRAdsList, c.initial) << label;
    EXPECT_EQ(manager->AdIndexAtVideoRAdsList, c.initial) << label;
    for (int32_t expected : c.next) {
      // The step count is a member that outlives the call, so it is cleared before each direct
      // advance to give that advance its full three steps.
      manager->RotationAdCheckCount = 0;
      manager->setNextInterstitialAdIndex();
      manager->RotationVideoAdCheckCount = 0;
      manager->setNextVideoAdIndex();
      EXPECT_EQ(manager->AdIndexAtRAdsList, expected) << label;
      EXPECT_EQ(manager->AdIndexAtVideoRAdsList, expected) << label;
    }
  }
  EXPECT_TRUE(Logged("---- SetInitialAdIndex"));
}

TEST_F(AdManagerTest, ShowAdKeepsTheGapOnTheGameClockAndWalksTheRotation) {
  Frames(1);
  manager->RequestAd();
  controller->RequestAdmobInterstitial();
  // Loads fill after 0.1 s in this fixture, so half a second is enough for both requests.
  Seconds(0.5);
  manager->ShowAd();
  EXPECT_TRUE(Logged("ShowAd time=0.5"));
  EXPECT_TRUE(Logged("ReqTime To AdDisplay=0:::Adindex=0:::AdType=1:::count=3"));
  EXPECT_TRUE(Logged("----- Show Iron source Interstitial Ad"));
  Frames(1);
  EXPECT_EQ(networks->adOnScreenNetwork(), "IronSource");
  UntilNoAd();
  // Thirty seconds into the 90 s gap the show is refused and the index stays at 1. The further 61
  // s bring the total to 91 s, just past the gap, and the AdMob slot gets its turn.
  GameSeconds(30);
  log.sink().Clear();
  manager->ShowAd();
  EXPECT_TRUE(Logged("------- Wait for addelay or Ads Not Activated"));
  EXPECT_EQ(manager->AdIndexAtRAdsList, 1);
  GameSeconds(61);
  manager->ShowAd();
  EXPECT_TRUE(Logged("----- Show Admobe Interstitial Ad"));
  Frames(1);
  EXPECT_EQ(networks->adOnScreenNetwork(), "AdMob");
  EXPECT_EQ(manager->AdIndexAtRAdsList, 2);
}

TEST_F(AdManagerTest, TwoShowAdsInOneFrameShowOneInterstitial) {
  Frames(1);
  manager->RequestAd();
  Seconds(0.5);
  manager->ShowAd();
  // The first call stamps the time and moves the index at once, before its ad opens in a later
  // frame, so this call already meets the gap. It must not move the index a second time.
  manager->ShowAd();
  EXPECT_TRUE(Logged("------- Wait for addelay or Ads Not Activated"));
  Frames(3);
  EXPECT_EQ(networks->adsShown(), 1);
  EXPECT_EQ(manager->AdIndexAtRAdsList, 1);
}

TEST_F(AdManagerTest, AllSlotsDisabledStillStampsTheAttempt) {
  Frames(1);
  manager->RotationAdsList = {0, 0, 0};
  manager->SetInitialAdIndex();
  GameSeconds(5);
  manager->ShowAd();
  EXPECT_TRUE(Logged("----------- Ads Not Activated"));
  // An attempt that finds no enabled slot starts a new gap all the same, so later calls wait as
  // they would after a real ad.
  EXPECT_FLOAT_EQ(manager->LastAdShownTime, static_cast<float>(engine->time().time));
  Frames(2);
  EXPECT_EQ(networks->adsShown(), 0);
}

TEST_F(AdManagerTest, TheSwitchOffStopsInterstitialsButNotRewardedVideos) {
  Frames(1);
  manager->RequestAd();
  Seconds(0.5);
  // The entry line is logged before the switch takes effect and the line with the time is not
  // reached, which shows where the call stops. The rewarded path ignores this switch and still
  // moves its own index from 0 to 1.
  manager->AdsOnOff = 0;
  manager->ShowAd();
  EXPECT_TRUE(Logged("------------ Show Ad ----------- AdIndexAtRAdsList=0"));
  EXPECT_FALSE(Logged("ShowAd time="));
  Frames(2);
  EXPECT_EQ(networks->adsShown(), 0);
  manager->ShowRewardVideo(1000, AdManager::RewardType::Coins);
  EXPECT_TRUE(Logged("-------- Show Iron Source reward based video"));
  Frames(1);
  EXPECT_EQ(networks->adOnScreenFormat(), "rewardedVideo");
  EXPECT_EQ(manager->AdIndexAtVideoRAdsList, 1);
}

TEST_F(AdManagerTest, TheGapDoesNotRunOutWhileTheGameIsPaused) {
  Frames(1);
  manager->ShowAd();
  UntilNoAd();
  engine->time().timeScale = 0;
  // This wait counts real seconds, more than the 90 s gap. GameSeconds would not do here, because
  // with a time scale of 0 the game clock it watches stands still.
  Seconds(120);
  log.sink().Clear();
  manager->ShowAd();
  EXPECT_TRUE(Logged("------- Wait for addelay or Ads Not Activated"));
}

TEST_F(AdManagerTest, RequestAdReplacesItsPendingLoadAndWaitsHalfTheGapLeft) {
  Frames(1);
  // 60 s before the gap ends.
  manager->LastAdShownTime = static_cast<float>(engine->time().time) - 30;
  // The delay is half of what is left of the gap: 60 s left gives 30 s. After ten more seconds 50
  // s are left, so the second request waits 25 s.
  manager->RequestAd();
  EXPECT_TRUE(Logged("-------Gameconcontroller RequestAd"));
  EXPECT_TRUE(manager->IsInvoking(AdManager::kRequestAdWithDelay));
  GameSeconds(10);
  manager->RequestAd();
  // The load now comes 25 s after the second request, not 30 s after the first.
  GameSeconds(24.9);
  EXPECT_FALSE(Logged("---- Load Ironsource Interstitial is available="));
  GameSeconds(0.2);
  EXPECT_EQ(Count("---- Load Ironsource Interstitial is available="), 1);
  // By now the times of both requests have passed, so a count still at 1 proves that the first
  // load was replaced and not just postponed.
  GameSeconds(10);
  EXPECT_EQ(Count("---- Load Ironsource Interstitial is available="), 1);
}

TEST_F(AdManagerTest, RequestAdOfflineDoesNothing) {
  Frames(1);
  NetworkReachability::SetOverride(false);
  // With the whole gap still to run, an online request would leave a delayed load pending. That
  // makes the check for no pending call below meaningful.
  manager->LastAdShownTime = static_cast<float>(engine->time().time);
  manager->RequestAd();
  EXPECT_TRUE(Logged("-------Gameconcontroller RequestAd"));
  EXPECT_FALSE(Logged("------- Request Ad IsEnableBrisaInterstitial="));
  EXPECT_FALSE(manager->IsInvoking(AdManager::kRequestAdWithDelay));
}

TEST_F(AdManagerTest, TheDelayedLoadAsksOnlyTheNetworkOfTheCurrentSlot) {
  Frames(1);
  manager->RotationAdsList = {2, 0, 3};
  manager->SetInitialAdIndex();
  manager->RequestAdWithDelay();
  // Entry 1 is disabled, so the AdMob slot at index 0 loads nothing.
  EXPECT_FALSE(Logged("----------  Admob RequestInterstitial Ad 11111111"));
  EXPECT_TRUE(controller->IsEnableBrisaInterstital);
  EXPECT_TRUE(Logged("------- Request Ad IsEnableBrisaInterstitial=True"));
  // Now entry 1 is enabled and is the current slot, so the AdMob load goes out while IronSource,
  // at entry 0, is not asked.
  manager->RotationAdsList = {1, 2, 3};
  manager->AdIndexAtRAdsList = 1;
  manager->RequestAdWithDelay();
  EXPECT_TRUE(Logged("---------- Admob RequestInterstitial Load ad call .."));
  EXPECT_FALSE(Logged("---- Load Ironsource Interstitial is available="));
}

TEST_F(AdManagerTest, PagesRequestRewardedVideosExceptTheLevelPages) {
  Frames(1);
  // Drops what the first frame logged, so the counts below cover the page calls alone.
  log.sink().Clear();
  manager->RunActions(AdManager::PageType::LC, 1, 0);
  EXPECT_TRUE(Logged("----- RunActions pageType=LC"));
  EXPECT_FALSE(Logged("Request Admob RewardBasedVideo"));
  EXPECT_FALSE(controller->IsEnableBrisaReward);
  manager->RunActions(AdManager::PageType::Menu, 1, 0);
  EXPECT_EQ(Count("---------- Request Admob RewardBasedVideo Load call.."), 1);
  EXPECT_EQ(Count("------- Request Ad IsEnableBrisaReward=False"), 2);
  EXPECT_TRUE(controller->IsEnableBrisaReward);
  // Repeats are absorbed by the load in flight.
  manager->RotationVideoAdsList = {2, 2};
  // The request goes through the whole video list, unlike the interstitial load: two AdMob entries
  // give two absorbed repeats. No frame runs in between, so the load started by the Menu page is
  // still in flight.
  manager->RequestRewardVideo();
  EXPECT_EQ(Count("---- Request Admob Reward based video alreay loaded so returing"), 2);
}

TEST_F(AdManagerTest, RewardedVideosRotateOneStepPerShow) {
  Frames(1);
  manager->RunActions(AdManager::PageType::Menu, 1, 0);
  Seconds(0.5);
  // Four shows over three slots, so the last one proves the wrap back to the first network. The
  // pause after each video lets new loads fill.
  for (const char* network : {"IronSource", "AdMob", "Brisa", "IronSource"}) {
    manager->ShowRewardVideo(1000, AdManager::RewardType::Coins);
    Frames(1);
    EXPECT_EQ(networks->adOnScreenNetwork(), network);
    UntilNoAd();
    Seconds(0.5);
  }
}

TEST_F(AdManagerTest, ACallbackStoredWithAnEmptyListTakesTheNextOutcomeOnce) {
  Frames(1);
  manager->RotationVideoAdsList = {};
  std::vector<bool> got;
  manager->ShowRewardVideoWithCallback([&](bool r) { got.push_back(r); });
  EXPECT_TRUE(
      Logged("------------ ShowRewardVideoWithCallback Ad ----------- AdIndexAtVideoRAdsList="));
  // Nothing can be shown from an empty list, yet the callback stays stored and waits for whichever
  // rewarded video ends next, here one started directly on the controller.
  ASSERT_TRUE(manager->RewardSuccessEvent);
  Seconds(0.5);
  controller->ShowIronSourceRewardVideo();
  UntilNoAd();
  Seconds(0.5);
  EXPECT_EQ(got, std::vector<bool>{true});
  EXPECT_FALSE(manager->RewardSuccessEvent);
  // The callback was dropped when it ran, so a second outcome reaches nobody and the recorded list
  // stays as it was.
  manager->VideoWatchedSuccessfully(false);
  EXPECT_EQ(got, std::vector<bool>{true});
}

}  // namespace
}  // namespace sevens
