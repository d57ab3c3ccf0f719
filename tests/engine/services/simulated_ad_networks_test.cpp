// The simulated ad networks behave as SDKs do: loads take their latency and fill by the
// profile, events wait for the start of a frame, an ad a network keeps one of is one ad for all
// its units, a full-screen ad covers the screen and holds the game's time, a second one is
// refused while it is up, and nothing fills offline.
#include "engine/services/simulated_ad_networks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/services/network_reachability.h"
#include "engine/ui/ui_system.h"

namespace sevens {
namespace {

// Each test gets its own engine, and every network and format is set to fill without fail after
// exactly half a second. With the viewer set to None nobody acts on an ad by themselves, so an ad
// goes away only when the test closes it. Tests then change single settings of the profile where
// they need something else.
class SimulatedAdNetworksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The override is static, not part of the engine, so TearDown has to clear it or it would
    // carry over into later tests.
    NetworkReachability::SetOverride(true);
    InstallEngineModules(engine, RuntimeOptions{});
    networks = SimulatedAdNetworks::Of(engine);
    for (auto& [name, n] : networks->profile().networks) {
      for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::RewardedVideo}) {
        n.format(f).fill = 1;
        // Equal bounds leave no range to draw a latency from. A wait of 0.4 s therefore ends
        // before the answer, and 0.6 s after it.
        n.format(f).minLatency = n.format(f).maxLatency = 0.5;
        n.format(f).viewer = AdViewerAction::None;
      }
    }
  }
  void TearDown() override { NetworkReachability::SetOverride(std::nullopt); }

  // Runs whole frames until s seconds have passed, so 0.6 takes about 36 of them. It reads
  // unscaled time because an ad on screen sets the time scale to 0, and a wait on scaled time
  // would never end. The 1e-9 keeps a rounding error from adding a frame.
  void Seconds(double s) {
    const double end = engine.time().unscaledTime + s - 1e-9;
    while (engine.time().unscaledTime < end) engine.Frame(1.0f / 60);
  }
  // Keeps only the type of each event, in order of arrival. All units given this listener share
  // one list, so tests clear it between phases.
  AdListener Record() {
    return [this](const AdEvent& e) { events.push_back(e.type); };
  }
  // Find's result is used unchecked, so the name must be one the networks know.
  AdNetwork& Network(std::string_view name) { return *networks->Find(name); }
  std::unique_ptr<AdUnit> Unit(std::string_view network, AdFormat format,
                               const std::string& unit = "") {
    return Network(network).CreateUnit(format, unit);
  }

  Engine engine;
  SimulatedAdNetworks* networks = nullptr;
  std::vector<AdEventType> events;
};

TEST_F(SimulatedAdNetworksTest, ALoadAnswersAfterItsLatencyAndAShowOpensAtTheNextFrame) {
  auto interstitial = Unit("IronSource", AdFormat::Interstitial);
  AdUnit& unit = *interstitial;
  unit.SetListener(Record());
  unit.Load();
  EXPECT_TRUE(events.empty());
  Seconds(0.4);
  EXPECT_FALSE(unit.IsReady());
  Seconds(0.2);
  EXPECT_TRUE(unit.IsReady());
  EXPECT_EQ(events, std::vector<AdEventType>{AdEventType::Loaded});
  events.clear();
  // Show only puts in a request: neither the event nor the ad itself appears before the next
  // frame.
  unit.Show();
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(networks->adOnScreen());
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(networks->adOnScreen());
  EXPECT_EQ(events, (std::vector<AdEventType>{AdEventType::Opened, AdEventType::ShowSucceeded}));
  EXPECT_EQ(engine.time().timeScale, 0);
  // Closing gives the game its time back at once, but the Closed event still waits for the frame.
  // That is why the list holds just the two opening events until then.
  networks->CloseAd();
  EXPECT_EQ(events.size(), 2u) << "the close reported inside the call";
  EXPECT_EQ(engine.time().timeScale, 1);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(events.back(), AdEventType::Closed);
  // Showing uses the ad up, and this interstitial does not load another unasked.
  EXPECT_FALSE(unit.IsReady());
}

TEST_F(SimulatedAdNetworksTest, ASecondFullScreenAdIsRefusedWhileOneIsUp) {
  // The video gets no listener, so what lands in the shared list comes from the refused
  // interstitial alone.
  auto video = Unit("AdMob", AdFormat::RewardedVideo, "unit");
  video->Load();
  auto interstitial = Unit("IronSource", AdFormat::Interstitial);
  interstitial->SetListener(Record());
  interstitial->Load();
  // The placement is never told to load: initializing the network is enough to have it ready.
  Network("Brisa").Initialize("game", {});
  auto placement = Unit("Brisa", AdFormat::Interstitial);
  std::vector<AdPlacementResult> results;
  placement->SetListener([&](const AdEvent& e) {
    // A placement sends other events too, and only Result carries an outcome worth comparing.
    if (e.type == AdEventType::Result) results.push_back(e.result);
  });
  Seconds(0.6);
  // Drops the Loaded event, so that the later comparison sees only what the shows caused.
  events.clear();
  video->Show();
  // Asked for in the same frame: refused too.
  interstitial->Show();
  placement->Show();
  // A refusal is not reported inside the call either.
  EXPECT_TRUE(results.empty());
  engine.Frame(1.0f / 60);
  EXPECT_EQ(networks->adOnScreenNetwork(), "AdMob");
  EXPECT_EQ(events, std::vector<AdEventType>{AdEventType::ShowFailed});
  EXPECT_EQ(results, std::vector<AdPlacementResult>{AdPlacementResult::Failed});
  EXPECT_TRUE(interstitial->IsReady()) << "a refused ad stays loaded";
  // Three shows were asked for, and refused ones are not counted.
  EXPECT_EQ(networks->adsShown(), 1);
}

TEST_F(SimulatedAdNetworksTest, AnAdANetworkKeepsOneOfIsTheSameAdForEveryUnitOfIt) {
  auto video = Unit("AdMob", AdFormat::RewardedVideo, "unit");
  auto sameVideo = Unit("AdMob", AdFormat::RewardedVideo, "unit");
  // The listener sits on the unit that did not ask for the load, yet it hears of it, because both
  // units stand for one ad.
  sameVideo->SetListener(Record());
  video->Load();
  Seconds(0.6);
  EXPECT_TRUE(sameVideo->IsReady());
  EXPECT_EQ(events, std::vector<AdEventType>{AdEventType::Loaded});
  // Interstitials are made afresh, one per load.
  auto interstitial = Unit("AdMob", AdFormat::Interstitial);
  interstitial->Load();
  Seconds(0.6);
  EXPECT_TRUE(interstitial->IsReady());
  // A second unit of the same network and format is not ready, though the first one still holds a
  // loaded ad.
  EXPECT_FALSE(Unit("AdMob", AdFormat::Interstitial)->IsReady());
  // Placements go by name, and one of no such name fails its show.
  Network("Brisa").Initialize("game", {});
  Seconds(0.6);
  EXPECT_TRUE(Unit("Brisa", AdFormat::Interstitial, "video")->IsReady());
  EXPECT_TRUE(Unit("Brisa", AdFormat::RewardedVideo)->IsReady());
  auto missing = Unit("Brisa", AdFormat::RewardedVideo, "bonus");
  std::vector<AdPlacementResult> results;
  // Records every event without a filter, so the single entry expected below also shows that the
  // failed show sent nothing else.
  missing->SetListener([&](const AdEvent& e) { results.push_back(e.result); });
  missing->Show();
  EXPECT_TRUE(results.empty());
  engine.Frame(1.0f / 60);
  EXPECT_EQ(results, std::vector<AdPlacementResult>{AdPlacementResult::Failed});
  EXPECT_FALSE(networks->adOnScreen());
}

TEST_F(SimulatedAdNetworksTest, AVideoPaysOnlyWhenWatchedToItsEnd) {
  networks->profile().network("IronSource").rewardedVideo.length = 2;
  auto unit = Unit("IronSource", AdFormat::RewardedVideo);
  AdUnit& video = *unit;
  video.SetListener(Record());
  // Naming the format here starts the first load; the test never calls Load.
  Network("IronSource").Initialize("key", {AdFormat::RewardedVideo});
  Seconds(0.6);
  ASSERT_TRUE(video.IsReady());
  video.Show();
  // Half of the two-second video, so closing it now must not pay.
  Seconds(1);
  networks->CloseAd();
  engine.Frame(1.0f / 60);
  EXPECT_EQ(std::count(events.begin(), events.end(), AdEventType::Rewarded), 0);
  // It loads the next by itself.
  Seconds(0.6);
  ASSERT_TRUE(video.IsReady());
  events.clear();
  video.Show();
  // Just past the length of 2, so the video has ended before it is closed.
  Seconds(2.1);
  networks->CloseAd();
  engine.Frame(1.0f / 60);
  // Comparing the whole list checks the order and also that the reward comes once, after the end
  // and before the close.
  EXPECT_EQ(events, (std::vector<AdEventType>{AdEventType::Opened, AdEventType::Started,
                                              AdEventType::AvailabilityChanged, AdEventType::Ended,
                                              AdEventType::Rewarded, AdEventType::Closed}));
}

TEST_F(SimulatedAdNetworksTest, TheBackKeyClosesAnInterstitialButNotAVideoBeforeItsEnd) {
  Input& input = *engine.Module<Input>();
  // Holds the key for one frame and releases it for another, so that the next call counts as a new
  // press.
  auto press = [&] {
    input.InjectKey(KeyCode::Escape, true);
    engine.Frame(1.0f / 60);
    input.InjectKey(KeyCode::Escape, false);
    engine.Frame(1.0f / 60);
  };
  networks->profile().network("IronSource").rewardedVideo.length = 1;
  Network("IronSource").Initialize("key", {AdFormat::RewardedVideo});
  auto interstitial = Unit("IronSource", AdFormat::Interstitial);
  auto video = Unit("IronSource", AdFormat::RewardedVideo);
  interstitial->Load();
  // One wait serves both the interstitial's load and the video load begun by Initialize.
  Seconds(0.6);
  interstitial->Show();
  engine.Frame(1.0f / 60);
  ASSERT_TRUE(networks->adOnScreen());
  // Done by hand instead of with press(), since GetKeyDown has to be read in the very frame of the
  // press.
  input.InjectKey(KeyCode::Escape, true);
  engine.Frame(1.0f / 60);
  EXPECT_FALSE(networks->adOnScreen());
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape)) << "the game read the press that closed the ad";
  input.InjectKey(KeyCode::Escape, false);
  engine.Frame(1.0f / 60);
  video->Show();
  engine.Frame(1.0f / 60);
  // Two frames into a video of one second, so the key is refused.
  press();
  EXPECT_TRUE(networks->adOnScreen());
  Seconds(1);
  press();
  EXPECT_FALSE(networks->adOnScreen());
}

TEST_F(SimulatedAdNetworksTest, NothingFillsOffline) {
  NetworkReachability::SetOverride(false);
  std::vector<std::string> messages;
  auto unit = Unit("AdMob", AdFormat::Interstitial, "unit");
  unit->SetListener([&](const AdEvent& e) { messages.push_back(e.message); });
  unit->Load();
  // Twice the latency, with a fill of 1: being offline is the only reason left to fail.
  Seconds(1);
  EXPECT_FALSE(unit->IsReady());
  EXPECT_EQ(messages, std::vector<std::string>{"Network error: no internet connection"});
}

TEST_F(SimulatedAdNetworksTest, FillFollowsTheProfileAndTheSeed) {
  // Builds an engine of its own for each run, so the fixture's profile and earlier draws play no
  // part. Each of the 200 units loads once and gets 60 frames, and one still not ready by then
  // counts as unfilled.
  auto fills = [](uint64_t seed) {
    Engine e;
    InstallEngineModules(e, RuntimeOptions{});
    auto* n = SimulatedAdNetworks::Of(e);
    n->Seed(seed);
    n->profile().network("AdMob").interstitial.fill = 0.5;
    std::vector<bool> out;
    for (int i = 0; i < 200; ++i) {
      auto unit = n->Find("AdMob")->CreateUnit(AdFormat::Interstitial, "unit");
      unit->Load();
      for (int f = 0; f < 60; ++f) e.Frame(1.0f / 60);
      out.push_back(unit->IsReady());
    }
    return out;
  };
  const std::vector<bool> a = fills(7);
  EXPECT_EQ(a, fills(7));
  EXPECT_NE(a, fills(8));
  const auto filled = std::count(a.begin(), a.end(), true);
  // At a fill of 0.5 about 100 of 200 are expected, with a standard deviation near 7, so these
  // bounds lie over four deviations away. The fixed seed makes the count the same on every run.
  EXPECT_GT(filled, 70);
  EXPECT_LT(filled, 130);
}

TEST_F(SimulatedAdNetworksTest, TheOverlayCoversEveryButtonAndKeyOfTheGame) {
  GameObject* canvas = engine.CreateObject("GameCanvas");
  canvas->AddComponent<Canvas>();
  GameObject* o = engine.CreateObject("GameButton", &canvas->transform());
  auto* rect = o->AddComponent<UiRect>();
  // Stretches the button over its whole parent, so that the touch at (100, 100) would land on it
  // if no ad were up.
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->size = {0, 0};
  o->AddComponent<UiImage>();
  auto* button = o->AddComponent<UiButton>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  auto unit = Unit("IronSource", AdFormat::Interstitial);
  unit->Load();
  Seconds(0.6);
  unit->Show();
  engine.Frame(1.0f / 60);
  ASSERT_TRUE(networks->adOnScreen());
  EXPECT_FALSE(button->CanPress());
  {
    ScopedLogCapture log;
    // Calls the button directly, past the input, to show that the button itself refuses and logs
    // it.
    button->Click();
    EXPECT_TRUE(log.Contains("press ignored"));
  }
  Input& input = *engine.Module<Input>();
  input.InjectTouch(1, TouchPhase::Began, {100, 100});
  input.InjectKey(KeyCode::P, true);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.GetKeyDown(KeyCode::P));
  input.InjectTouch(1, TouchPhase::Ended, {100, 100});
  engine.Frame(1.0f / 60);
  EXPECT_EQ(clicks, 0);
  networks->CloseAd();
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(button->CanPress());
  button->Click();
  // Exactly one: the presses made under the ad were dropped, not kept for later.
  EXPECT_EQ(clicks, 1);
}

TEST(AdProfileTest, ADocumentOverridesTheDefaultsOrIsRefusedWhole) {
  const AdProfile base;
  // Gives a new profile or nothing and leaves the base as it was. The lower-case "admob" still
  // reaches AdMob.
  auto read = base.WithJson(
      R"({"simulatedViewer": false, "Brisa": {"supported": false},
          "admob": {"interstitial": {"fill": 0, "latency": [1, 2], "viewer": "click"}}})",
      "test");
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->simulatedViewer);
  EXPECT_FALSE(read->network("Brisa").supported);
  const AdFormatProfile& interstitial = read->network("AdMob").interstitial;
  EXPECT_EQ(interstitial.fill, 0);
  EXPECT_EQ(interstitial.minLatency, 1);
  EXPECT_EQ(interstitial.maxLatency, 2);
  EXPECT_EQ(interstitial.viewer, AdViewerAction::Click);
  // What the document does not mention keeps its default.
  EXPECT_EQ(read->network("AdMob").rewardedVideo.fill, base.Find("AdMob")->rewardedVideo.fill);
  // Each entry breaks one rule: an unknown name, a value of the wrong type or out of range, a
  // latency whose minimum exceeds its maximum, or text that is no JSON.
  for (const char* bad : {
           R"([1, 2])",
           R"({"Unity": {}})",
           R"({"AdMob": {"interstitial": {"fill": 2}}})",
           R"({"AdMob": {"interstitial": {"latency": [2, 1]}}})",
           R"({"AdMob": {"video": {}}})",
           R"({"AdMob": {"interstitial": {"viewer": "sleep"}}})",
           R"({"AdMob": {"interstitial": {"colour": 1}}})",
           R"({"simulatedViewer": 1})",
           "{not json",
       }) {
    ScopedLogCapture log;
    EXPECT_FALSE(base.WithJson(bad, "test")) << bad;
    EXPECT_TRUE(log.Contains("test")) << bad;
  }
}

// Documents that must not end the game or forge the log: each is refused with one warning and
// the defaults stay.
TEST(AdProfileTest, HostileDocumentsAreRefusedWithOneWarningOfOneLine) {
  // Deep enough to exhaust the stack of a parser that recursed without a limit; the expected
  // reason shows it stops at 64.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const struct {
    const char* what;
    std::string json;
    // Only a part of the warning, looked for anywhere in its text.
    const char* reason;
  } cases[] = {
      {"a number too large for a double", R"({"AdMob": {"interstitial": {"fill": 1e400}}})",
       "number overflow"},
      {"and too small", R"({"AdMob": {"interstitial": {"fill": -1e400}}})", "number overflow"},
      {"nested a hundred thousand deep", R"({"AdMob": )" + deep + "}", "nested deeper than 64"},
      {"a video of 1e300 seconds", R"({"AdMob": {"rewardedVideo": {"length": 1e300}}})",
       "\"length\" takes a number of seconds from 0 to 3600"},
      {"a latency of 1e300 seconds", R"({"Brisa": {"interstitial": {"latency": [0, 1e300]}}})",
       "\"latency\" takes"},
      {"a network named with a forged line", "{\"AdMob\\n[error] forged\": {}}",
       "unknown network \"AdMob\\x0a[error] forged\""},
      {"a setting named with an escape sequence",
       "{\"AdMob\": {\"banner\": {\"\\u001b[2Jwipe\": 1}}}", "unknown setting \"\\x1b[2Jwipe\""},
      {"a kind of ad named with a forged line", "{\"IronSource\": {\"x\\r\\n[error] y\": {}}}",
       "unknown kind of ad \"x\\x0d\\x0a[error] y\""},
  };
  const AdProfile base;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedLogCapture log;
    EXPECT_FALSE(base.WithJson(c.json, "ad_profile.json"));
    const auto records = log.sink().Records();
    // An ASSERT, because the lines below index the first record.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, LogLevel::Warning);
    EXPECT_NE(records[0].text.find(c.reason), std::string::npos) << records[0].text;
    // Control characters from the document must appear as text, a line feed as \x0a for example,
    // or a name could start a log line of its own.
    EXPECT_EQ(records[0].text.find_first_of("\n\r\x1b"), std::string::npos) << records[0].text;
  }
}

}  // namespace
}  // namespace sevens
