/*
 * Checks the follow buttons, sharing, toasts and store links, from the call that starts them to
 * the page opened, the key stored or the line logged. The fixture builds a few objects in an empty
 * scene and reads results from recording doubles, while a bridge defined here records plug-in
 * calls and can fail them. Messages from the plug-in wait for the next frame and rewards wait in
 * game time, so the tests run frames between an action and its check. One test boots the game to
 * its main menu, and another keeps its store in a real directory.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/application.h"
#include "engine/services/network_reachability.h"
#include "engine/services/plugin_bridge.h"
#include "engine/services/url_opener.h"
#include "engine/services/web_view_activity.h"
#include "engine/store/preferences.h"
#include "engine/ui/toast.h"
#include "game/ads/ad_manager.h"
#include "game/ads/callbacks_controller.h"
#include "game/ads/social/follow_buttons.h"
#include "game/ads/social/social_btns_controller.h"
#include "game/ads/social/store_pages.h"
#include "game/ads/social/web_view_controller.h"
#include "platform/native/sqlite/data_directory_storage.h"
#include "tests/game/game_fixture.h"
#include "tests/platform/native/sqlite/sqlite_store.h"
#include "tests/test_dir.h"

namespace sevens {
namespace {

class SocialTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The resets run here and again in TearDown, so a quit request or store setting left by one
    // test, or by a table row that rebuilds the fixture, does not reach the next.
    StoreSettings::ResetForTesting();
    Application::ResetForTesting();
    engine->RegisterScene("Empty", [](Engine&) {});
    engine->LoadSceneImmediately("Empty");
  }
  void TearDown() override {
    StoreSettings::ResetForTesting();
    Application::ResetForTesting();
    GameFixture::TearDown();
  }

  PreferenceStore& Store() { return Preferences::Current(); }
  // Refers to the opener's own list, not a copy. The cast throws std::bad_cast if the installed
  // opener is not the recording one.
  const std::vector<std::string>& Opened() {
    return dynamic_cast<RecordingUrlOpener&>(*StorePageOpener()).opened();
  }

  AdManager* AddAdManager() {
    GameObject* o = engine->CreateObject("AdManager");
    auto* manager = o->AddComponent<AdManager>();
    // The pages go Facebook, Twitter, YouTube, Instagram, unlike the panel, which takes YouTube
    // before Twitter. Swapping two here would send a follow to the wrong page.
    manager->socialPages = {"https://example.org/f", "https://example.org/t",
                            "https://example.org/y", "https://example.org/i"};
    engine->CreateObject("CallbacksController")->AddComponent<CallbacksController>();
    return manager;
  }

  WebViewController* AddWebView() {
    return engine->CreateObject(WebViewController::kObjectName)->AddComponent<WebViewController>();
  }

  // The panel as the menu lays it out, reduced to what the rotation touches.
  SocialBtnsController* AddPanel() {
    auto* social = engine->CreateObject("Social")->AddComponent<SocialBtnsController>();
    social->Panel = engine->CreateObject("Panel");
    social->Panel->SetActive(false);
    // The three arrays run in step: entry i of each belongs to the same network, and the order is
    // the one in which the rotation counts positions 0 to 3.
    Handle<GameObject>* buttons[] = {&social->FacebookBtn, &social->YoutubeBtn, &social->TwitterBtn,
                                     &social->InstagramBtn};
    Handle<UiText>* labels[] = {&social->FBCoinsTxt, &social->YoutubeCoinsTxt,
                                &social->TwitterCoinsTxt, &social->InstagramCoinsTxt};
    const char* names[] = {"FacebookBtn", "YoutubeBtn", "TwitterBtn", "InstagramBtn"};
    for (int i = 0; i < 4; ++i) {
      GameObject* button = engine->CreateObject(names[i], &social->Panel->transform());
      *labels[i] = button->AddComponent<UiText>();
      *buttons[i] = button;
    }
    social->FBRewardCoins = 10;
    social->YoutubeRewardCoins = 20;
    social->TwitterRewardCoins = 30;
    social->InstagramRewardCoins = 40;
    return social;
  }

  // The one follow button shown, or "none".
  static std::string Shown(const SocialBtnsController& social) {
    // Names are joined with a plus sign, so two buttons left on give a text such as
    // FacebookBtn+YoutubeBtn, which matches no expected value.
    std::string shown;
    for (const Handle<GameObject>* b :
         {&social.FacebookBtn, &social.YoutubeBtn, &social.TwitterBtn, &social.InstagramBtn}) {
      if ((*b)->activeSelf()) shown += (shown.empty() ? "" : "+") + (*b)->name();
    }
    return shown.empty() ? "none" : shown;
  }

  void GameSeconds(double s) {
    // Counts game time, so the clock must be running: with a time scale of 0 the loop would not
    // end. The 1e-9 taken off keeps rounding in the summed steps from costing an extra frame.
    const double end = engine->time().time + s - 1e-9;
    while (engine->time().time < end) engine->Frame(1.0f / 60);
  }
};

// The stored number is the position to try first, with 4 or a value out of range taken as 0. The
// walk goes on from there past used networks, wraps after 3, and stores the position shown plus 1.
// With 1 stored and the first three used it passes 1 and 2, shows Instagram at 3 and stores 4; the
// next opening starts at 0 and again ends at 3. With all four used nothing is shown and the number
// stays.
TEST_F(SocialTest, ThePanelShowsOneNetworkNotYetUsedAndMovesRoundAcrossOpenings) {
  struct Case {
    const char* name;
    std::vector<const char*> used;
    std::optional<int> stored;
    // What each opening shows and leaves stored, in turn.
    std::vector<std::pair<std::string, int>> openings;
  };
  const std::vector<Case> cases = {
      {"fresh install", {}, std::nullopt, {{"FacebookBtn", 1}}},
      {"Facebook used, position 0", {"FacebookUsed"}, 0, {{"YoutubeBtn", 2}}},
      {"position 3, then 4 starts again", {}, 3, {{"InstagramBtn", 4}, {"FacebookBtn", 1}}},
      {"each opening moves on", {}, 1, {{"YoutubeBtn", 2}, {"TwitterBtn", 3}}},
      {"three used: the walk goes round to the last",
       {"FacebookUsed", "YoutubeUsed", "TwitterUsed"},
       1,
       {{"InstagramBtn", 4}, {"InstagramBtn", 4}}},
      {"all used",
       {"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"},
       2,
       {{"none", 2}}},
      {"stored -1000 counts as 0", {}, -1000, {{"FacebookBtn", 1}}},
      {"stored 2147483647 counts as 0", {}, 2147483647, {{"FacebookBtn", 1}}},
      {"stored 2147483647, Facebook used", {"FacebookUsed"}, 2147483647, {{"YoutubeBtn", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Used marks and the stored position belong to one row, so the fixture is rebuilt before the
    // next is filled in.
    TearDown();
    SetUp();
    for (const char* key : c.used) Store().SetString(key, "true");
    if (c.stored) Store().SetInt(SocialBtnsController::kBtnTypeKey, *c.stored);
    SocialBtnsController* social = AddPanel();
    for (const auto& [shown, stored] : c.openings) {
      social->Close();
      EXPECT_FALSE(social->Panel->activeSelf());
      social->Open();
      EXPECT_TRUE(social->Panel->activeSelf());
      EXPECT_EQ(Shown(*social), shown);
      EXPECT_EQ(social->IsFoundPossibility, shown != "none");
      // The default of -1 tells a missing key apart from a stored 0.
      EXPECT_EQ(Store().GetInt(SocialBtnsController::kBtnTypeKey, -1), stored);
    }
    EXPECT_EQ(social->FBCoinsTxt->text, "10");
    EXPECT_EQ(social->InstagramCoinsTxt->text, "40");
  }
}

// Each action runs with 0 and with 50 coins. Both open the page and store the key straight away; a
// reward follows for 50 after 2 s of game time, and none for 0.
TEST_F(SocialTest, AFollowOpensThePageMarksItUsedAndCreditsItsRewardTwoSecondsLater) {
  struct Case {
    void (AdManager::*action)(int);
    const char* page;
    const char* key;
  };
  const std::vector<Case> cases = {
      {&AdManager::FBLike, "https://example.org/f", "FacebookUsed"},
      {&AdManager::TwitterFollow, "https://example.org/t", "TwitterUsed"},
      {&AdManager::YoutubeSubscribe, "https://example.org/y", "YoutubeUsed"},
      {&AdManager::InstagramFollow, "https://example.org/i", "InstagramUsed"},
  };
  for (const Case& c : cases) {
    for (const int coins : {0, 50}) {
      SCOPED_TRACE(std::string(c.key) + " with " + std::to_string(coins) + " coins");
      TearDown();
      SetUp();
      AdManager* manager = AddAdManager();
      Frames(1);
      ScopedLogCapture log;
      (manager->*c.action)(coins);
      EXPECT_EQ(Opened(), std::vector<std::string>{c.page});
      EXPECT_EQ(Store().GetString(c.key), "true");
      // The wait is game time: a pause holds the reward back.
      engine->time().timeScale = 0;
      // Longer than the 2 s wait, so a timer that ignored the pause would already have paid.
      Seconds(3);
      engine->time().timeScale = 1;
      GameSeconds(1.9);
      EXPECT_FALSE(log.Contains("AddCoins")) << "not before 2 s of game time";
      GameSeconds(0.2);
      EXPECT_EQ(log.Contains("----- AddCoins coins=50 for=2"), coins == 50);
      GameSeconds(3);
      // The capture still holds the line of a 50 coin reward, so this late check applies to 0
      // coins alone.
      EXPECT_FALSE(coins == 0 && log.Contains("AddCoins")) << "no reward for 0 coins";
    }
  }
}

// A bridge that records each call and can be told to fail them.
class RecordingBridge : public PluginBridge {
 public:
  // Holds copies, because the class and method names arrive as views that may not outlast the
  // call.
  struct Call {
    std::string className, method;
    std::vector<PluginArgument> arguments;
  };
  std::vector<Call> calls;
  // Handles alive now: the constructor adds one and the destructor takes one away, so 0 after a
  // call means the handle was released.
  int open = 0;
  bool fail = false;

  std::unique_ptr<PluginClass> Open(std::string_view className, std::string&) override {
    // Handle here is the nested class below, which hides the engine's Handle template inside this
    // bridge.
    return std::make_unique<Handle>(*this, std::string(className));
  }

 private:
  class Handle : public PluginClass {
   public:
    Handle(RecordingBridge& bridge, std::string className)
        : bridge_(bridge), className_(std::move(className)) {
      ++bridge_.open;
    }
    ~Handle() override { --bridge_.open; }
    PluginCallResult CallStatic(std::string_view method,
                                const std::vector<PluginArgument>& arguments) override {
      // Noted before the outcome is chosen, so a failing call is recorded as well.
      bridge_.calls.push_back({className_, std::string(method), arguments});
      return bridge_.fail ? PluginCallResult::Failure("java.lang.RuntimeException")
                          : PluginCallResult{};
    }

   private:
    RecordingBridge& bridge_;
    std::string className_;
  };
};

TEST_F(SocialTest, ShareCallsThePluginsShareItWithTheSharingCodeAndReleasesTheHandle) {
  AdManager* manager = AddAdManager();
  auto owned = std::make_unique<RecordingBridge>();
  // Taken before ownership moves to the host. The object itself stays where it is, so the
  // reference is good as long as the host keeps this bridge.
  RecordingBridge& bridge = *owned;
  engine->Module<PluginHost>()->setBridge(std::move(owned));
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "the call fails" : "the call works");
    bridge.calls.clear();
    bridge.fail = fail;
    ScopedLogCapture log;
    manager->ShareIT();
    ASSERT_EQ(bridge.calls.size(), 1u);
    EXPECT_EQ(bridge.calls[0].className, "com.morvane.webviewhandler.WebViewActivity");
    EXPECT_EQ(bridge.calls[0].method, "shareIt");
    EXPECT_EQ(bridge.calls[0].arguments, std::vector<PluginArgument>{2});
    EXPECT_EQ(bridge.open, 0) << "released whatever the call came to";
    EXPECT_EQ(log.Contains("plug-in call failed: com.morvane.webviewhandler.WebViewActivity."
                           "shareIt: java.lang.RuntimeException"),
              fail);
  }
  // The caller gets the failure itself.
  const PluginCallResult result =
      CallPluginStatic(engine->Module<PluginHost>()->bridge(), WebViewController::kPluginClass,
                       "ShowToastMessage", {"hi"});
  // The bridge is still set to fail from the second round, so this direct call has to come back
  // with a failure.
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(bridge.open, 0);
}

TEST_F(SocialTest, TheGameSideOfThePluginShowsToastsAndSharesToTheClipboard) {
  AdManager* manager = AddAdManager();
  {
    ScopedLogCapture log;
    manager->ShowToast("No video is ready");
    EXPECT_TRUE(log.Contains("no WebViewController: the toast is not shown"));
  }
  AddWebView();
  Frames(1);
  WebViewActivityPlugin* plugin = WebViewActivityOf(*engine);
  ASSERT_NE(plugin, nullptr);
  EXPECT_TRUE(plugin->toastObjectSet()) << "SetToastObj at start";
  ScopedLogCapture log;
  manager->ShowToast("No video is ready");
  EXPECT_TRUE(log.Contains("----------- callToShowToastMsg"));
  EXPECT_EQ(engine->Module<Toasts>()->showing(), "No video is ready");
  manager->ShareIT();
  EXPECT_EQ(dynamic_cast<RecordingClipboard&>(plugin->clipboard()).text(), plugin->ShareText());
  // Sharing raises a toast of its own, and by 2.1 s the first one has made way for it.
  Seconds(2.1);
  EXPECT_EQ(engine->Module<Toasts>()->showing(), "Share text copied to the clipboard");
}

TEST_F(SocialTest, OpenLinkFromThePluginOpensTheStorePageOfTheIdAsOneQueryValue) {
  struct Case {
    std::string text;
    std::optional<std::string> opened;
    std::string logged;
  };
  // An ampersand or a space in the id is percent-encoded, so a&b stays one value, id=a%26b, rather
  // than starting a second parameter. Ids with control characters open nothing, and the log shows
  // the character as visible text: a line feed becomes \x0a.
  const std::vector<Case> cases = {
      {"com.other.game", "market://details?id=com.other.game", "OpenLink=com.other.game"},
      {"a&b", "market://details?id=a%26b", "OpenLink=a&b"},
      {"a b", "market://details?id=a%20b", "OpenLink=a b"},
      {"a\nb", std::nullopt, "OpenLink=a\\x0ab"},
      {"a\x1b[2Jb", std::nullopt, "OpenLink=a\\x1b[2Jb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    TearDown();
    SetUp();
    AddWebView();
    Frames(1);
    ScopedLogCapture log;
    engine->Module<PluginHost>()->SendMessage({"WebViewController", "OpenLink", c.text});
    EXPECT_TRUE(Opened().empty()) << "messages wait for the next frame";
    Frames(1);
    EXPECT_TRUE(log.Contains("---------- " + c.logged));
    EXPECT_FALSE(log.Contains("\n")) << "the log line stays one line";
    if (c.opened) {
      EXPECT_EQ(Opened(), std::vector<std::string>{*c.opened});
      // On the desktop the same address passes the opener's checks onto example.org.
      const std::optional<std::string> web = WebAddressFor(*c.opened, {});
      ASSERT_TRUE(web.has_value());
      EXPECT_EQ(*web, "https://example.org/store/apps/details?" +
                          c.opened->substr(std::string_view("market://details?").size()));
    } else {
      EXPECT_TRUE(Opened().empty());
      EXPECT_TRUE(log.Contains("an app id holds no control characters"));
    }
  }
}

TEST_F(SocialTest, ThePluginsOtherMessagesAndTheStoreButton) {
  WebViewController* web = AddWebView();
  Frames(1);
  // Both flags start on, so the checks below can tell that the messages turned them off.
  web->showWebView = web->showExitView = true;
  ScopedLogCapture log;
  PluginHost& host = *engine->Module<PluginHost>();
  host.SendMessage({"WebViewController", "brisahideWebView", ""});
  host.SendMessage({"WebViewController", "BackPressedAction", ""});
  host.SendMessage({"WebViewController", "LoadDummyUrls", ""});
  Frames(1);
  EXPECT_TRUE(log.Contains("----------brisahidewebview---"));
  EXPECT_FALSE(web->showWebView);
  EXPECT_FALSE(web->showExitView);
  EXPECT_FALSE(log.Contains("[warning]"));
  EXPECT_FALSE(Application::QuitRequested());
  web->ShowMoreGames();
  EXPECT_EQ(Opened(), std::vector<std::string>{"market://details?id=com.sevens.football"});
}

// No fixture here: the test needs a store kept on disk that it can open again after its engine is
// gone, so it builds the engine by hand and does the class-wide resets itself, before and after.
TEST(WebViewExitTest, ExitAppSavesTheStoreAndAsksTheApplicationToQuit) {
  ResetClassWideStateForTesting();
  Application::ResetForTesting();
  TestDir dir;
  {
    // The inner scope ends the engine before the directory is opened a second time.
    Engine engine(1);
    RuntimeOptions options;
    UseDataDirectory(options, dir.path());
    InstallEngineModules(engine, std::move(options));
    InstallGame(engine);
    engine.RegisterScene("Empty", [](Engine&) {});
    engine.LoadSceneImmediately("Empty");
    engine.CreateObject("WebViewController")->AddComponent<WebViewController>();
    engine.Frame(1.0f / 60);
    Preferences::Current().SetString("FacebookUsed", "true");
    engine.Module<PluginHost>()->SendMessage({"WebViewController", "ExitApp", "now"});
    EXPECT_FALSE(Application::QuitRequested());
    ScopedLogCapture log;
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(log.Contains("----------ExitApp---"));
    EXPECT_TRUE(Application::QuitRequested());
  }
  // A second store reads the key back from the directory, which shows it got there and not just
  // into memory.
  EXPECT_EQ(OpenStore(dir.path()).GetString("FacebookUsed"), "true");
  Application::ResetForTesting();
  ResetClassWideStateForTesting();
}

TEST_F(SocialTest, TheStandAloneButtonsCarryOutTheirActionsWhenClicked) {
  struct Case {
    // Returns the shared base type, so one line can set RewardCoins whichever handler was added.
    std::function<FollowButtonHandler*(GameObject&)> add;
    std::optional<std::string> opened;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {[](GameObject& o) { return o.AddComponent<FBLikeHandler>(); }, "https://example.org/f",
       "----- AddCoins coins=30"},
      {[](GameObject& o) { return o.AddComponent<TwitterFollowHandler>(); },
       "https://example.org/t", "----- AddCoins coins=30"},
      {[](GameObject& o) { return o.AddComponent<YoutubeSubscribeHandler>(); },
       "https://example.org/y", "----- AddCoins coins=30"},
      {[](GameObject& o) { return o.AddComponent<InstagramFollowHandler>(); },
       "https://example.org/i", "----- AddCoins coins=30"},
      {[](GameObject& o) { return o.AddComponent<ShowAchHandler>(); }, std::nullopt,
       "--- Show Achievements click"},
      {[](GameObject& o) { return o.AddComponent<ShowLBHandler>(); }, std::nullopt,
       "--- Show Leaderboards click"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    TearDown();
    SetUp();
    AddAdManager();
    GameObject* o = engine->CreateObject("Button");
    o->AddComponent<UiRect>();
    o->AddComponent<UiImage>();
    auto* button = o->AddComponent<UiButton>();
    c.add(*o)->RewardCoins = 30;
    Frames(1);
    ScopedLogCapture log;
    button->Click();
    // Past the 2 s the reward waits, so its line is in the log by now.
    Seconds(2.2);
    EXPECT_EQ(Opened(),
              c.opened ? std::vector<std::string>{*c.opened} : std::vector<std::string>{});
    EXPECT_TRUE(log.Contains(c.logged));
  }
}

TEST_F(SocialTest, OnTheMainMenuAClickFollowsAndThePanelMovesOnToTheNextNetwork) {
  // Offline, the boot has no configuration to wait for and the frames alone lead to the menu.
  NetworkReachability::SetOverride(false);
  engine->LoadSceneImmediately("Boot");
  // Gives up after 600 frames, so a boot that gets stuck fails at the next line and does not hang.
  for (int i = 0; i < 600 && engine->activeScene().name != "MainMenu"; ++i) Frames(1);
  ASSERT_EQ(engine->activeScene().name, "MainMenu");
  Frames(2);
  SocialBtnsController* social = SocialBtnsController::instance;
  ASSERT_NE(social, nullptr);
  EXPECT_TRUE(engine->Find("SocialBtnsPanel") != nullptr) << "the panel opened with the menu";
  EXPECT_EQ(Shown(*social), "FacebookBtn");
  EXPECT_EQ(engine->Find("FacebookBtnCoins")->GetComponent<UiText>()->text, "50");
  ScopedLogCapture log;
  engine->Find("FacebookBtn")->GetComponent<UiButton>()->Click();
  EXPECT_EQ(Opened(), std::vector<std::string>{"https://example.org/sevens/facebook"});
  EXPECT_EQ(Store().GetString("FacebookUsed"), "true");
  // The panel moves on within the click itself, while the reward is still waiting; its 50 coins
  // are looked for after the 2.2 s below.
  EXPECT_EQ(Shown(*social), "YoutubeBtn");
  Seconds(2.2);
  EXPECT_TRUE(log.Contains("----- AddCoins coins=50 for=2"));
  engine->Find("ShareBtn")->GetComponent<UiButton>()->Click();
  EXPECT_EQ(engine->Module<Toasts>()->showing(), "Share text copied to the clipboard");
  // Drops the forced offline state, which is set on the class and not on this engine.
  NetworkReachability::SetOverride(std::nullopt);
}

}  // namespace
}  // namespace sevens
