// A fourth network is one implementation of the engine's network and one row of the table of
// codes: given to the engine beside the simulated three, its code in the rotation lists serves
// interstitials and rewarded videos through the walks, falls back to the others when it has
// nothing, and hears the application's pauses.
#include <functional>
#include <string>
#include <vector>

#include "tests/game/ads/ads_fixture.h"

namespace sevens {
namespace {

constexpr int32_t kStandInCode = 4;

// A network as a platform might bring one: a load answers at the set's next point of the frame,
// filled or not as `fills` then says; a show of a loaded ad opens there and is watched to its
// end.
class StandInNetwork : public AdNetwork {
 public:
  std::string_view name() const override { return "StandIn"; }
  bool IsSupported() const override { return true; }
  void Initialize(const std::string& k, const std::vector<AdFormat>& f) override {
    key = k;
    formats = f;
  }
  std::unique_ptr<AdUnit> CreateUnit(AdFormat format, const std::string&) override {
    return std::make_unique<Unit>(*this, format);
  }
  void ShouldTrackNetworkState(bool) override {}
  void OnApplicationPause(bool isPaused) override { pauses.push_back(isPaused); }
  void ValidateIntegration() override {}

  // The set's point of the frame.
  void Deliver() {
    for (auto& call : std::exchange(due_, {})) call();
  }

  bool fills = true;
  std::string key;
  std::vector<AdFormat> formats;
  std::vector<AdFormat> shown;
  std::vector<bool> pauses;

 private:
  class Unit : public AdUnit {
   public:
    Unit(StandInNetwork& network, AdFormat format) : network_(network), format_(format) {}
    void SetListener(AdListener listener) override { listener_ = std::move(listener); }
    void Load() override {
      network_.due_.push_back([this] {
        ready_ = network_.fills;
        Send(ready_ ? AdEventType::Loaded : AdEventType::FailedToLoad);
      });
    }
    bool IsReady() const override { return ready_; }
    void Show() override {
      if (!ready_) return network_.due_.push_back([this] { Send(AdEventType::ShowFailed); });
      ready_ = false;
      network_.due_.push_back([this] {
        network_.shown.push_back(format_);
        Send(AdEventType::Opened);
        if (format_ == AdFormat::RewardedVideo) Send(AdEventType::Rewarded);
        Send(AdEventType::Closed);
      });
    }
    void Hide() override {}

   private:
    void Send(AdEventType type) {
      AdEvent e;
      e.type = type;
      if (listener_) listener_(e);
    }
    StandInNetwork& network_;
    const AdFormat format_;
    AdListener listener_;
    bool ready_ = false;
  };

  std::vector<std::function<void()>> due_;
};

// The simulated networks with the stand-in beside them.
class WithStandIn : public SimulatedAdNetworks {
 public:
  using SimulatedAdNetworks::SimulatedAdNetworks;
  AdNetwork* Find(std::string_view name) override {
    return name == standIn.name() ? &standIn : SimulatedAdNetworks::Find(name);
  }
  void BeginFrame(Engine& engine) override {
    SimulatedAdNetworks::BeginFrame(engine);
    standIn.Deliver();
  }
  StandInNetwork standIn;
};

constexpr AdWalkStep kStandInInterstitial[] = {
    {kStandInCode, AdWalkTest::Ready, AdWalkShow::Unit, "---- Show StandIn Interstitial call"},
    {kIronSourceCode, AdWalkTest::Ready, AdWalkShow::EntryPoint,
     "---- Show IronSource Interstitial as StandIn not ready"},
};
constexpr AdWalkStep kStandInVideo[] = {
    {kStandInCode, AdWalkTest::Ready, AdWalkShow::Unit, "---- Show StandIn RewardVideo call"},
    {kAdmobCode, AdWalkTest::Ready, AdWalkShow::Unit,
     "---- Show Admob RewardVideo as StandIn not ready"},
};
constexpr AdWalkNotice kNoVideo[] = {{AdWalkNotice::Toast, "Video not ready to display"}};

// The one row the fourth network needs.
AdNetworkCode StandInRow() {
  AdNetworkCode row;
  row.code = kStandInCode;
  row.network = "StandIn";
  row.calls = AdNetworkCalls::Units;
  row.interstitialLine = "----- Show StandIn Interstitial Ad";
  row.videoLine = "-------- Show StandIn reward based video";
  row.key = "stand-in key";
  row.interstitial = {
      .steps = kStandInInterstitial, .nothingReady = {}, .marksVideoRequested = false};
  row.video = {.steps = kStandInVideo, .nothingReady = kNoVideo, .marksVideoRequested = true};
  return row;
}

class AdNetworkCodesTest : public AdsFixture {
 protected:
  void ChooseRuntime(RuntimeOptions& options) override {
    options.adNetworks =
        std::make_unique<WithStandIn>(*engine, LoadAdProfile(options), options.seed);
  }
  void SetUp() override {
    AdsFixture::SetUp();
    standIn = &static_cast<WithStandIn*>(networks)->standIn;
    controller->networkCodes.push_back(StandInRow());
    for (auto* list : {&manager->RotationAdsList, &manager->RotationVideoAdsList}) {
      *list = {kStandInCode, kIronSourceCode, kAdmobCode, kBrisaCode};
    }
    manager->SetInitialAdIndex();
  }
  // Starts the controller and lets every network load.
  void Start() {
    Frames(1);
    controller->RequestAdmobRewardBasedVideo();
    controller->LoadIronSourceInterstitial();
    Seconds(0.5);
    RecordOutcomes();
    log.sink().Clear();
  }

  // The rewarded video of that slot of the rotation, once the ad on the screen has gone.
  void VideoFromSlot(int32_t index) {
    UntilNoAd();
    Seconds(0.5);
    manager->AdIndexAtVideoRAdsList = index;
    manager->ShowRewardVideo(1000, AdManager::RewardType::Coins);
    Frames(1);
  }

  StandInNetwork* standIn = nullptr;
};

TEST_F(AdNetworkCodesTest, AFourthCodeServesInterstitialsAndVideosThroughTheWalk) {
  Start();
  EXPECT_EQ(standIn->key, "stand-in key");
  EXPECT_EQ(standIn->formats,
            (std::vector<AdFormat>{AdFormat::Interstitial, AdFormat::RewardedVideo}));
  manager->ShowAd();
  EXPECT_TRUE(Logged("----- Show StandIn Interstitial Ad"));
  EXPECT_TRUE(Logged("---- Show StandIn Interstitial call"));
  EXPECT_TRUE(standIn->shown.empty()) << "shown inside the call";
  manager->ShowRewardVideo(1000, AdManager::RewardType::Coins);
  EXPECT_TRUE(Logged("-------- Show StandIn reward based video"));
  EXPECT_TRUE(controller->IsRewardVideoRequested);
  Frames(1);
  EXPECT_EQ(standIn->shown,
            (std::vector<AdFormat>{AdFormat::Interstitial, AdFormat::RewardedVideo}));
  EXPECT_FALSE(networks->adOnScreen());
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_FALSE(controller->IsRewardVideoRequested);
  // The rotation goes on to the next code, and the stand-in has loaded its next ads.
  EXPECT_EQ(manager->AdIndexAtVideoRAdsList, 1);
  VideoFromSlot(1);
  EXPECT_EQ(networks->adOnScreenNetwork(), "IronSource");
  VideoFromSlot(0);
  EXPECT_EQ(standIn->shown.size(), 3u);
  EXPECT_EQ(outcomes, (std::vector<bool>{true, true, true}));
}

TEST_F(AdNetworkCodesTest, AFourthCodeWithNothingFallsBackAndLoadsForTheNextTime) {
  standIn->fills = false;
  Start();
  manager->ShowAd();
  EXPECT_TRUE(Logged("---- Show IronSource Interstitial as StandIn not ready"));
  EXPECT_TRUE(Logged("---- Show Ironsource Interstitial call"));
  Frames(1);
  EXPECT_EQ(networks->adOnScreenNetwork(), "IronSource");
  EXPECT_EQ(standIn->pauses, std::vector<bool>{true});
  UntilNoAd();
  EXPECT_EQ(standIn->pauses, (std::vector<bool>{true, false}));
  manager->ShowRewardVideo(1000, AdManager::RewardType::Coins);
  EXPECT_TRUE(Logged("---- Show Admob RewardVideo as StandIn not ready"));
  // Asked for a video it had not got, the stand-in loads one, which fills this time.
  standIn->fills = true;
  Frames(1);
  EXPECT_EQ(networks->adOnScreenNetwork(), "AdMob");
  VideoFromSlot(0);
  EXPECT_EQ(standIn->shown, std::vector<AdFormat>{AdFormat::RewardedVideo});
  EXPECT_EQ(outcomes, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace sevens
