// The mediation between the three networks: which network an entry point shows for every
// readiness of the others, the outcome of rewarded videos on each network, the one retry of a
// failed AdMob video load, and the written quirks of the shared handlers.
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"
#include "tests/game/ads/ads_fixture.h"

namespace sevens {
namespace {

// The controller's entry points, by name in the tables below.
enum class Entry { Admob, IronSource, Brisa, AdmobVideo, IronSourceVideo, BrisaVideo };

// Adds to the fixture a way to call an entry point from a table row and a start with chosen
// interstitials loaded. Tests set the network profiles before the first frame, because some ads,
// the banner among them, load without being requested.
class AdControllerTest : public AdsFixture {
 protected:
  void Enter(Entry e) {
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when an Entry is added.
    switch (e) {
      case Entry::Admob: controller->ShowAdmobInterstitial(); break;
      case Entry::IronSource: controller->ShowIronSourceInterstitial(); break;
      case Entry::Brisa: controller->ShowBrisaAd(); break;
      case Entry::AdmobVideo: controller->ShowAdmobRewardBasedVideo(); break;
      case Entry::IronSourceVideo: controller->ShowIronSourceRewardVideo(); break;
      case Entry::BrisaVideo: controller->ShowBrisaRewardedVideoAd(); break;
    }
  }
  // Starts the controller and loads what each network should have ready.
  void Start(bool admob, bool ironSource, bool brisa) {
    // A fill of 1 lets the load succeed and 0 makes it fail with "No fill", which gives each row a
    // fixed outcome.
    Profile("AdMob", AdFormat::Interstitial).fill = admob ? 1 : 0;
    Profile("IronSource", AdFormat::Interstitial).fill = ironSource ? 1 : 0;
    Profile("Brisa", AdFormat::Interstitial).fill = brisa ? 1 : 0;
    Frames(1);
    // Only AdMob and IronSource are asked for an interstitial; Brisa loads its own.
    controller->RequestAdmobInterstitial();
    controller->LoadIronSourceInterstitial();
    Seconds(0.5);
    // Drops what starting and loading logged, so that later checks see lines from the calls under
    // test.
    log.sink().Clear();
  }
};

// The AdMob entry tries AdMob, IronSource, then Brisa; the IronSource entry tries IronSource,
// AdMob, then Brisa. Each row empties the networks ahead of the one that should serve.
TEST_F(AdControllerTest, InterstitialEntryPointsFallBackInTheirOwnOrder) {
  struct Case {
    const char* label;
    Entry entry;
    // brisaEnabled is the controller's own switch, while brisaReady says whether the network has
    // an ad. Enabled but empty still takes the Brisa branch, which logs IsReady=False and shows
    // nothing. In the rows with Brisa switched off it does have an ad, so it is the switch alone
    // that holds it back.
    bool admob, ironSource, brisaEnabled;
    const char* shows;  // the network on the screen, "" for none
    const char* line;   // the branch's log line
    bool brisaReady = true;
  };
  const Case cases[] = {
      {"admob entry, all ready", Entry::Admob, true, true, true, "AdMob",
       "---------- Show Admob Interstitial Ad call.."},
      {"admob entry, admob empty", Entry::Admob, false, true, true, "IronSource",
       "---------- Show Irsonsource Interstitial Ad call.. as admob not ready"},
      {"admob entry, only brisa", Entry::Admob, false, false, true, "Brisa",
       "---------- Show Brisa Interstitial Ad call.. as admob not ready"},
      {"admob entry, brisa off", Entry::Admob, false, false, false, "",
       "---------- Show Admob Interstitial Ad"},
      {"ironsource entry, all ready", Entry::IronSource, true, true, true, "IronSource",
       "---- Show Ironsource Interstitial call"},
      {"ironsource entry, ironsource empty", Entry::IronSource, true, false, true, "AdMob",
       "------ Show Admob Interstitial call as IronSource Failed"},
      {"ironsource entry, only brisa", Entry::IronSource, false, false, true, "Brisa",
       "------ Show Brisa Interstitial call as IronSource Failed"},
      {"ironsource entry, nothing", Entry::IronSource, false, false, false, "",
       "------- Interstital ads not ready to display"},
      {"brisa entry, brisa ready", Entry::Brisa, false, false, true, "Brisa",
       "--------- Show BrisaAd isRequested=False::IsReady=True"},
      {"admob entry, brisa empty", Entry::Admob, false, false, true, "",
       "--------- Show BrisaAd isRequested=False::IsReady=False", false},
      {"ironsource entry, brisa empty", Entry::IronSource, false, false, true, "",
       "--------- Show BrisaAd isRequested=False::IsReady=False", false},
  };
  for (const Case& c : cases) {
    // Each row gets a fresh fixture. The framework has already run SetUp before the body, so even
    // the first row tears down first, and the last row's fixture is left for the framework's own
    // TearDown.
    TearDown();
    SetUp();
    Start(c.admob, c.ironSource, c.brisaReady);
    controller->IsEnableBrisaInterstital = c.brisaEnabled;
    Enter(c.entry);
    // A show call only asks for the ad, which goes up during the next frame; this is why the tests
    // run a frame before looking at the screen.
    EXPECT_FALSE(networks->adOnScreen()) << c.label << ": shown inside the call";
    Frames(1);
    EXPECT_EQ(networks->adOnScreenNetwork(), c.shows) << c.label;
    EXPECT_TRUE(Logged(c.line)) << c.label;
    if (c.entry == Entry::Admob && !c.brisaEnabled) {
      EXPECT_FALSE(Logged("not ready")) << c.label << ": this entry point stays silent";
    }
  }
}

TEST_F(AdControllerTest, AnAdmobInterstitialIsDiscardedWhenItClosesAndOnlyThenRequestedAgain) {
  Start(true, false, false);
  // The interstitial loaded by Start is still held, so this second request returns early.
  controller->RequestAdmobInterstitial();
  EXPECT_TRUE(Logged("------ Admob Ad Ready Already(interstitial) so returning"));
  controller->ShowAdmobInterstitial();
  Frames(1);
  EXPECT_EQ(networks->adOnScreenNetwork(), "AdMob");
  EXPECT_TRUE(Logged("------- Admob HandleAdOpened event received"));
  UntilNoAd();
  Frames(1);
  EXPECT_TRUE(Logged("-------- Admob HandleAdClosed event received"));
  // Closing leaves the pointer null, and it stays so until somebody requests another interstitial.
  EXPECT_EQ(controller->AdmobInterstitial, nullptr);
}

TEST_F(AdControllerTest, ABannerThatFailsToLoadDiscardsALoadedAdmobInterstitial) {
  // The banner and the interstitial share AdMob's handlers, so the banner's failure reaches the
  // interstitial: kept as the game has always behaved.
  Profile("AdMob", AdFormat::Banner).fill = 0;
  // The fixed latency sets the order: the interstitial is ready within half a second, and the
  // banner's failure arrives at about one second, when there is a loaded ad to discard.
  Profile("AdMob", AdFormat::Banner).minLatency = 1;
  Profile("AdMob", AdFormat::Banner).maxLatency = 1;
  Frames(1);
  controller->RequestAdmobInterstitial();
  Seconds(0.5);
  // Without this the null check below would also pass if the interstitial had never loaded.
  ASSERT_TRUE(controller->AdmobInterstitial && controller->AdmobInterstitial->IsReady());
  Seconds(1);
  EXPECT_TRUE(Logged("------- Admob HandleFailedToReceiveAd event received with message: No fill"));
  EXPECT_EQ(controller->AdmobInterstitial, nullptr);
  EXPECT_FALSE(networks->bannerShown());
}

TEST_F(AdControllerTest, ABannerThatClosesAfterAClickDiscardsALoadedAdmobInterstitial) {
  Frames(1);
  controller->RequestAdmobInterstitial();
  Seconds(0.5);
  ASSERT_TRUE(networks->bannerShown());
  ASSERT_TRUE(controller->AdmobInterstitial && controller->AdmobInterstitial->IsReady());
  // A tap on the strip, as a finger would.
  UiSystem* ui = engine->Module<UiSystem>();
  const Rect r = ui->ScreenRect(engine->Find("AdBannerStrip")->GetComponent<UiRect>());
  const Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
  engine->Module<Input>()->InjectTouch(5, TouchPhase::Began, at);
  Frames(1);
  engine->Module<Input>()->InjectTouch(5, TouchPhase::Ended, at);
  Frames(2);
  EXPECT_TRUE(Logged("------- Admob HandleAdOpened event received"));
  EXPECT_FALSE(Logged("-------- Admob HandleAdLeftApplication event received"));
  // Opening alone does not discard the interstitial; the closed event does.
  EXPECT_TRUE(controller->AdmobInterstitial);
  // Nothing more is touched: the opened banner reports its closing by itself about a second after
  // the tap.
  Seconds(1.1);
  EXPECT_TRUE(Logged("-------- Admob HandleAdClosed event received"));
  EXPECT_EQ(controller->AdmobInterstitial, nullptr);
}

TEST_F(AdControllerTest, TheBannerShowsOnceLoadedAndFollowsTheGamesCalls) {
  Frames(1);
  Seconds(0.5);
  // No test code asked for this banner; it loads after the first frame and shows itself.
  EXPECT_TRUE(networks->bannerShown());
  controller->bannerhide();
  EXPECT_FALSE(networks->bannerShown());
  controller->bannershow();
  EXPECT_TRUE(networks->bannerShown());
  EXPECT_TRUE(engine->Find("AdBanner"));
}

TEST_F(AdControllerTest, RewardedVideoOutcomesOnEachNetwork) {
  struct Case {
    const char* label;
    Entry entry;
    const char* network;
    AdViewerAction viewer;
    bool rewarded;
  };
  const Case cases[] = {
      {"admob watched", Entry::AdmobVideo, "AdMob", AdViewerAction::Watch, true},
      {"admob closed early", Entry::AdmobVideo, "AdMob", AdViewerAction::Close, false},
      {"ironsource watched", Entry::IronSourceVideo, "IronSource", AdViewerAction::Watch, true},
      {"ironsource closed early", Entry::IronSourceVideo, "IronSource", AdViewerAction::Close,
       false},
      {"brisa finished", Entry::BrisaVideo, "Brisa", AdViewerAction::Watch, true},
      {"brisa skipped", Entry::BrisaVideo, "Brisa", AdViewerAction::Close, false},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Profile(c.network, AdFormat::RewardedVideo).viewer = c.viewer;
    Frames(1);
    // Only AdMob's video needs a request; those of IronSource and Brisa are ready after the same
    // half second without one.
    controller->RequestAdmobRewardBasedVideo();
    Seconds(0.5);
    RecordOutcomes();
    Enter(c.entry);
    Frames(1);
    EXPECT_EQ(networks->adOnScreenNetwork(), c.network) << c.label;
    EXPECT_EQ(networks->adOnScreenFormat(), "rewardedVideo") << c.label;
    UntilNoAd();
    Seconds(0.5);
    // Comparing the whole vector catches a second report as well as a wrong one. The braces
    // matter: in parentheses the bool would be taken as a size.
    EXPECT_EQ(outcomes, std::vector<bool>{c.rewarded}) << c.label;
    // A flag left set would make the next video call return without showing anything.
    EXPECT_FALSE(controller->IsRewardVideoRequested) << c.label;
    EXPECT_FALSE(controller->IsBrisaVideoRequested) << c.label;
  }
}

TEST_F(AdControllerTest, AnAdmobVideoWatchedToTheEndReportsOnceThenLoadsTheNext) {
  Frames(1);
  controller->RequestAdmobRewardBasedVideo();
  Seconds(0.5);
  RecordOutcomes();
  controller->ShowAdmobRewardBasedVideo();
  // The flag is set inside the call, before the ad is on the screen, so a second call in the same
  // frame is already refused.
  EXPECT_TRUE(controller->IsRewardVideoRequested);
  UntilNoAd();
  Frames(1);
  EXPECT_TRUE(Logged("-------- Admob HandleRewardBasedVideoRewarded event received for 10 coins"));
  EXPECT_TRUE(Logged("---- Request Admob Reward based video alreay loaded so returing"));
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  // Of the requests that follow the video one is turned away with the line above and one goes
  // through, which makes two loads: the first video and its successor.
  EXPECT_EQ(Count("---------- Request Admob RewardBasedVideo Load call.."), 2);
  Seconds(0.5);
  EXPECT_TRUE(controller->AdmobRewardBasedVideo->IsReady());
  EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(AdControllerTest, ASecondVideoWhileOneIsOnTheScreenShowsNothing) {
  Frames(1);
  controller->RequestAdmobRewardBasedVideo();
  Seconds(0.5);
  controller->ShowAdmobRewardBasedVideo();
  Frames(1);
  controller->ShowAdmobRewardBasedVideo();
  // The flag set by the first AdMob call is shared, so all three entry points refuse, each with
  // its own line.
  controller->ShowIronSourceRewardVideo();
  controller->ShowBrisaRewardedVideoAd();
  EXPECT_TRUE(
      Logged("-------- ShowAdmobRewardBasedVideo is returning ISRewardVideoRequested true"));
  EXPECT_TRUE(Logged("-------- Show IronSource Reward is returning ISRewardVideoRequested true"));
  EXPECT_TRUE(Logged("-------- Show Brisa RewardVideo returning as IsRewardVideoRequested"));
  // Shows take effect a frame late, so time has to pass before the count can prove that none of
  // the refused calls got through.
  Frames(2);
  EXPECT_EQ(networks->adsShown(), 1);
}

TEST_F(AdControllerTest, TwoAdmobVideoLoadFailuresRetryOnceOnly) {
  Profile("AdMob", AdFormat::RewardedVideo).fill = 0;
  Frames(1);
  controller->RequestAdmobRewardBasedVideo();
  // Long enough for the first load to fail, for its retry to fail, and for a third load to appear
  // if the retry were not limited.
  Seconds(2);
  EXPECT_EQ(Count("-------- Admob HandleRewardBasedVideoFailedToLoad event received with message: "
                  "No fill"),
            2);
  EXPECT_EQ(Count("---------- Request Admob RewardBasedVideo Load call.."), 2);
  EXPECT_EQ(controller->RequestCount, 1);
  // Cleared after the last failure, or the request below would be taken for one still under way.
  EXPECT_FALSE(controller->IsRequestedAdmobRewardBasedVideo);
  // The next load waits for the placement flow's next request.
  controller->RequestAdmobRewardBasedVideo();
  Seconds(1);
  // This load fails as well but gets no retry of its own: 2 + 1 = 3, not 4.
  EXPECT_EQ(Count("---------- Request Admob RewardBasedVideo Load call.."), 3);
}

TEST_F(AdControllerTest, AFailedIronSourceVideoShowNoLongerBlocksEveryVideoAfterIt) {
  // showFailure makes a loaded ad fail at the moment it is shown, whereas a fill of 0 keeps it
  // from loading at all.
  Profile("IronSource", AdFormat::RewardedVideo).showFailure = 1;
  Frames(1);
  controller->RequestAdmobRewardBasedVideo();
  Seconds(0.5);
  controller->ShowIronSourceRewardVideo();
  EXPECT_TRUE(controller->IsRewardVideoRequested);
  Frames(1);
  EXPECT_TRUE(Logged("----- IronSource Reward video show failed event"));
  // The failure event has to undo the flag that the call set, because no closing event follows a
  // show that never happened; otherwise the AdMob call below would return early.
  EXPECT_FALSE(controller->IsRewardVideoRequested);
  controller->ShowAdmobRewardBasedVideo();
  Frames(1);
  EXPECT_EQ(networks->adOnScreenNetwork(), "AdMob");
}

TEST_F(AdControllerTest, AFailedBrisaVideoFallsBackWithoutMarkingTheVideoRequested) {
  Profile("Brisa", AdFormat::RewardedVideo).showFailure = 1;
  Frames(1);
  Seconds(0.5);
  RecordOutcomes();
  controller->ShowBrisaRewardedVideoAd();
  Frames(1);
  EXPECT_TRUE(Logged("-------- Brisa Reward Ads Failed trying to call other ads"));
  EXPECT_TRUE(Logged("-------- Show IronSource Reward video call as Brisa Failed.."));
  // The first frame delivers Brisa's failure and starts the fallback; the replacement needs this
  // second one to reach the screen.
  Frames(1);
  EXPECT_EQ(networks->adOnScreenNetwork(), "IronSource");
  // Kept as written: the fallback leaves the flag clear, and the network itself refuses a
  // second full-screen ad while this one is up.
  EXPECT_FALSE(controller->IsRewardVideoRequested);
  controller->ShowIronSourceRewardVideo();
  Frames(1);
  EXPECT_EQ(networks->adsShown(), 1);
  UntilNoAd();
  Seconds(0.5);
  // The failed show adds no outcome of its own, so the single true comes from the IronSource ad
  // that took its place.
  EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(AdControllerTest, AFailedBrisaVideoFallsBackToAdmobWhenIronSourceHasNone) {
  Profile("Brisa", AdFormat::RewardedVideo).showFailure = 1;
  Profile("IronSource", AdFormat::RewardedVideo).fill = 0;
  Frames(1);
  // AdMob is last in the fallback order, IronSource then AdMob, and has a video to offer only
  // because it is requested here.
  controller->RequestAdmobRewardBasedVideo();
  Seconds(0.5);
  RecordOutcomes();
  controller->ShowBrisaRewardedVideoAd();
  Frames(2);
  EXPECT_TRUE(Logged("-------- Show Admobe Reward video call as Brisa Failed.."));
  EXPECT_EQ(networks->adOnScreenNetwork(), "AdMob");
  UntilNoAd();
  Seconds(0.5);
  EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(AdControllerTest, AFailedBrisaInterstitialFallsBackToAdmobThenIronSource) {
  // This holds for each Brisa interstitial in the test, so all three calls below end in the
  // fallback. AdMob and IronSource have one loaded ad each and are not asked for more: the first
  // call uses AdMob's, the second IronSource's, and the third finds none.
  Profile("Brisa", AdFormat::Interstitial).showFailure = 1;
  Start(true, true, true);
  controller->ShowBrisaAd();
  EXPECT_TRUE(controller->IsBrisaAdRequested);
  Frames(2);
  EXPECT_TRUE(Logged("-------- Brisa Interstitial Ads Failed trying to call other ads"));
  EXPECT_TRUE(Logged("--------show Admob Interstitial call as Brisa Failed"));
  // Cleared on failure, so that the later ShowBrisaAd calls are not held up by the first.
  EXPECT_FALSE(controller->IsBrisaAdRequested);
  EXPECT_EQ(networks->adOnScreenNetwork(), "AdMob");
  UntilNoAd();
  Seconds(0.5);
  // The first round's lines must go, or they could satisfy the checks of the second.
  log.sink().Clear();
  // Brisa Ads loads its next ad by itself; this one fails too, and IronSource serves.
  controller->ShowBrisaAd();
  Frames(2);
  EXPECT_TRUE(Logged("-------- Show IronSrouce Interstitial call as Brisa Failed"));
  EXPECT_EQ(networks->adOnScreenNetwork(), "IronSource");
  UntilNoAd();
  Seconds(0.5);
  controller->ShowBrisaAd();
  Frames(2);
  EXPECT_TRUE(Logged("-------- Brisa Ads Failed"));
  EXPECT_FALSE(networks->adOnScreen());
}

TEST_F(AdControllerTest, AFailedBrisaVideoWithNothingElseReadyShowsTheToast) {
  Profile("Brisa", AdFormat::RewardedVideo).showFailure = 1;
  Profile("IronSource", AdFormat::RewardedVideo).fill = 0;
  Frames(1);
  // AdMob's fill is untouched, but nobody requests its video, so the fallback finds it empty as
  // well and ends in the toast.
  Seconds(0.5);
  controller->ShowBrisaRewardedVideoAd();
  Frames(2);
  EXPECT_TRUE(Toasted("Video not ready to display"));
  EXPECT_TRUE(Logged("-------- Brisa Video Not ready to display"));
  EXPECT_FALSE(networks->adOnScreen());
}

TEST_F(AdControllerTest, NoVideoAnywhereShowsEachEntryPointsToast) {
  // Brisa is left with a video on purpose: neither of the two entry points called here falls back
  // to it.
  for (const char* id : {"AdMob", "IronSource"}) {
    Profile(id, AdFormat::RewardedVideo).fill = 0;
  }
  Frames(1);
  Seconds(0.5);
  controller->ShowAdmobRewardBasedVideo();
  EXPECT_TRUE(Logged("-------- Show Admob Video not ready to display"));
  Frames(1);
  EXPECT_TRUE(Toasted("--------- Video not ready to display"));
  controller->ShowIronSourceRewardVideo();
  EXPECT_TRUE(Logged("----------- Show IronSource Video Not Ready to display"));
  Seconds(4.5);
  EXPECT_TRUE(Toasted("Video not ready to display"));
}

TEST_F(AdControllerTest, AFullScreenAdStopsTheGameAndCallsTheApplicationPauseHookBothWays) {
  Frames(1);
  controller->LoadIronSourceInterstitial();
  Seconds(0.5);
  Input* input = engine->Module<Input>();
  controller->ShowIronSourceInterstitial();
  Frames(1);
  ASSERT_TRUE(networks->adOnScreen());
  EXPECT_EQ(engine->time().timeScale, 0);
  EXPECT_TRUE(Logged("----------- OnApplicationPause isPaused=True"));
  // Every finger and key goes to the ad, none to the game.
  input->InjectTouch(3, TouchPhase::Began, {640, 360});
  input->InjectKey(KeyCode::P, true);
  Frames(1);
  // The game's view of the input is empty during the ad, while allTouches still holds the finger,
  // so the touch is hidden from the game and not lost.
  EXPECT_EQ(input->touchCount(), 0);
  EXPECT_FALSE(input->GetKey(KeyCode::P));
  EXPECT_EQ(input->allTouches().size(), 1u);
  // Finger and key are lifted while the ad is still up, so neither is held when input returns to
  // the game.
  input->InjectTouch(3, TouchPhase::Ended, {640, 360});
  input->InjectKey(KeyCode::P, false);
  UntilNoAd();
  EXPECT_EQ(engine->time().timeScale, 1);
  EXPECT_TRUE(Logged("----------- OnApplicationPause isPaused=False"));
  // Under the pause panel the game stays stopped after the ad.
  engine->time().timeScale = 0;
  Seconds(0.5);
  controller->ShowIronSourceRewardVideo();
  Frames(1);
  ASSERT_TRUE(networks->adOnScreen());
  UntilNoAd();
  // Closing puts back the time scale found when the ad opened, here 0, instead of setting it to 1.
  EXPECT_EQ(engine->time().timeScale, 0);
}

TEST_F(AdControllerTest, TheCloseButtonOfTheOverlayClosesTheAdAndASkipForfeitsTheReward) {
  // With no viewer action the ad stays up until the button is used, so the tap below is what ends
  // it.
  Profile("IronSource", AdFormat::RewardedVideo).viewer = AdViewerAction::None;
  Frames(1);
  Seconds(0.5);
  RecordOutcomes();
  controller->ShowIronSourceRewardVideo();
  Frames(1);
  GameObject* close = engine->Find("AdCloseButton");
  ASSERT_TRUE(close);
  EXPECT_EQ(close->GetComponentInChildren<UiText>()->text, "SKIP");
  Seconds(1);
  // A full second passes and the ad is still there, which rules out that it closes by itself.
  EXPECT_TRUE(networks->adOnScreen());
  // A finger on the button, as a person would tap it.
  UiSystem* ui = engine->Module<UiSystem>();
  const Rect r = ui->ScreenRect(close->GetComponent<UiRect>());
  const Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
  engine->Module<Input>()->InjectTouch(4, TouchPhase::Began, at);
  // Press and lift go into separate frames, as the button acts on a finger that went down on it
  // earlier.
  Frames(1);
  engine->Module<Input>()->InjectTouch(4, TouchPhase::Ended, at);
  Frames(2);
  EXPECT_FALSE(networks->adOnScreen());
  // Skipping still reports an outcome, exactly one, and it is false.
  EXPECT_EQ(outcomes, std::vector<bool>{false});
}

}  // namespace
}  // namespace sevens
