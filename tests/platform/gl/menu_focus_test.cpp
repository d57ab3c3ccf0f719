#include "platform/gl/menu_focus.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/services/network_reachability.h"
#include "engine/services/simulated_ad_networks.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_components.h"
#include "game/frontend/button_action.h"
#include "game/frontend/team_selection.h"
#include "game/match/game_manager.h"
#include "game/match/game_ui_handler.h"
#include "game/match/match_settings.h"
#include "tests/game/game_fixture.h"

namespace sevens::platform {
namespace {

// One desktop frame driven by keys alone: the keys as they stand, then the engine's frame.
struct KeyPlayer {
  explicit KeyPlayer(Engine& e) : engine(e) {}

  Engine& engine;
  // The older pictures that act when tapped, as the game tells the desktop.
  MenuFocus focus{nullptr, [](const ScreenTexture& picture) {
                    const auto* action = picture.gameObject().GetComponent<ButtonAction>();
                    return action && action->buttonType != ButtonAction::Buttons::None;
                  }};
  KeyLatch keys;

  void Frame() {
    focus.Apply(engine, MenuKeysFromKeys(keys));
    keys.EndFrame();
    engine.Frame(1.0f / 60);
  }
  void Tap(KeyCode key) {
    keys.Press(key);
    keys.Release(key);
    Frame();
  }
  std::string Focused() const {
    GameObject* o = focus.focusedObject();
    return o ? o->name() : "";
  }
};

// An immediate-mode button just below the bottom row's left button.
class GuiButtons : public Component {
  SEVENS_COMPONENT(GuiButtons)

  int clicks = 0;
  void OnGUI() override {
    if (Gui::Of(engine()).Button({240, 640, 200, 60}, "Gui")) ++clicks;
  }
};

// Buttons in two rows and one under a cover, plus the immediate-mode button.
class MenuFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>();
    InstallEngineModules(*engine, RuntimeOptions{});
    GameObject* canvas = engine->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    // Centres in reference units from the middle of a 1280×720 screen.
    Add(canvas, "TopLeft", {-300, 200});
    Add(canvas, "TopRight", {300, 200});
    Add(canvas, "BottomLeft", {-300, -200});
    Add(canvas, "BottomRight", {300, -200});
    Add(canvas, "Covered", {0, 0});
    GameObject* cover = engine->CreateObject("Cover", &canvas->transform());
    cover->AddComponent<UiRect>()->size = {400, 200};
    cover->AddComponent<UiImage>();
    gui = engine->CreateObject("Gui")->AddComponent<GuiButtons>();
    player = std::make_unique<KeyPlayer>(*engine);
    engine->Frame(1.0f / 60);
  }

  void Add(GameObject* canvas, const std::string& name, Vec2 at) {
    GameObject* o = engine->CreateObject(name, &canvas->transform());
    auto* rect = o->AddComponent<UiRect>();
    rect->anchoredPosition = at;
    rect->size = {200, 80};
    o->AddComponent<UiImage>();
    o->AddComponent<UiButton>()->onClick.AddListener([this, name] { clicked += name + " "; });
  }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<KeyPlayer> player;
  GuiButtons* gui = nullptr;
  std::string clicked;
};

// An ad opens only by a deliberate tap: the keys never put the focus on one, so a Return meant
// for a menu never opens it.
TEST_F(MenuFocusTest, UnderAFullScreenAdOnlyItsCloseButtonTakesTheFocusAndReturnClosesIt) {
  NetworkReachability::SetOverride(true);
  auto* ads = SimulatedAdNetworks::Of(*engine);
  ads->profile().simulatedViewer = false;
  auto interstitial = ads->Find("IronSource")->CreateUnit(AdFormat::Interstitial, "");
  interstitial->Load();
  for (int i = 0; i < 60; ++i) engine->Frame(1.0f / 60);
  interstitial->Show();
  player->Frame();
  ASSERT_TRUE(ads->adOnScreen());
  std::string seen;
  for (KeyCode key : {KeyCode::Tab, KeyCode::Tab, KeyCode::DownArrow, KeyCode::LeftArrow}) {
    player->Tap(key);
    seen += player->Focused() + " ";
  }
  EXPECT_EQ(seen, "AdCloseButton AdCloseButton AdCloseButton AdCloseButton ");
  player->Tap(KeyCode::Return);
  player->Frame();
  player->Frame();
  EXPECT_FALSE(ads->adOnScreen());
  EXPECT_EQ(clicked, "") << "a game button under the ad was pressed";
  NetworkReachability::SetOverride(std::nullopt);
}

TEST_F(MenuFocusTest, TheBannerIsNeverInTheFocusThoughItIsTheLargestButton) {
  NetworkReachability::SetOverride(true);
  auto* ads = SimulatedAdNetworks::Of(*engine);
  ads->profile().simulatedViewer = false;
  std::unique_ptr<AdUnit> banner = ads->Find("AdMob")->CreateUnit(AdFormat::Banner, "banner");
  int bannerClicks = 0;
  banner->SetListener([&](const AdEvent& e) { bannerClicks += e.type == AdEventType::Clicked; });
  banner->Load();
  banner->Show();
  for (int i = 0; i < 60; ++i) player->Frame();
  ASSERT_TRUE(ads->bannerShown());
  ASSERT_TRUE(engine->Find("AdBannerStrip"));

  // The first Return shows the focus on the screen's main button, the next presses that one.
  player->Tap(KeyCode::Return);
  EXPECT_EQ(player->Focused(), "TopLeft");
  // Up, towards the banner at the top, finds nothing that way.
  player->Tap(KeyCode::UpArrow);
  EXPECT_EQ(player->Focused(), "TopLeft");
  std::set<std::string> seen;
  for (int i = 0; i < 8; ++i) {
    player->Tap(KeyCode::Tab);
    seen.insert(player->Focused());
  }
  EXPECT_FALSE(seen.count("AdBannerStrip"));
  player->Tap(KeyCode::Return);
  for (int i = 0; i < 10; ++i) player->Frame();
  EXPECT_EQ(bannerClicks, 0);
  NetworkReachability::SetOverride(std::nullopt);
}

TEST_F(MenuFocusTest, TheFirstKeyShowsTheFocusOnTheFirstButtonAndPressesNothing) {
  EXPECT_FALSE(player->focus.focusRect());
  player->Tap(KeyCode::Return);
  player->Frame();
  EXPECT_EQ(player->Focused(), "TopLeft");
  EXPECT_TRUE(player->focus.focusRect());
  EXPECT_EQ(clicked, "");
}

TEST_F(MenuFocusTest, TabStepsInReadingOrderPastCoveredButtonsAndRoundAgain) {
  player->Tap(KeyCode::Tab);
  std::string seen = player->Focused();
  for (int i = 0; i < 5; ++i) {
    player->Tap(KeyCode::Tab);
    seen += " " + (player->Focused().empty() ? std::string("(gui)") : player->Focused());
  }
  EXPECT_EQ(seen, "TopLeft TopRight BottomLeft BottomRight (gui) TopLeft");
  player->keys.Press(KeyCode::LeftShift);
  player->Tap(KeyCode::Tab);
  EXPECT_EQ(player->Focused(), "") << "Shift+Tab goes back to the immediate-mode button";
}

TEST_F(MenuFocusTest, ArrowsMoveToTheNearestButtonThatWayAndStopAtTheEdge) {
  const struct {
    KeyCode key;
    const char* to;
  } steps[] = {
      {KeyCode::RightArrow, "TopRight"},
      {KeyCode::RightArrow, "TopRight"},
      {KeyCode::DownArrow, "BottomRight"},
      {KeyCode::LeftArrow, "BottomLeft"},
      {KeyCode::DownArrow, ""},
      {KeyCode::UpArrow, "BottomLeft"},
      {KeyCode::UpArrow, "TopLeft"},
      {KeyCode::UpArrow, "TopLeft"},
  };
  player->Tap(KeyCode::Tab);
  for (const auto& s : steps) {
    player->Tap(s.key);
    EXPECT_EQ(player->Focused(), s.to) << KeyName(s.key);
  }
}

TEST_F(MenuFocusTest, ReturnAndSpaceTapTheFocusedButtonAsAFingerWould) {
  player->Tap(KeyCode::Tab);
  for (KeyCode key : {KeyCode::Return, KeyCode::Space}) {
    clicked.clear();
    player->Tap(KeyCode::DownArrow);
    ASSERT_EQ(player->Focused(), "BottomLeft");
    player->Tap(key);
    bool fingerDown = false;
    for (const Touch& t : engine->Module<Input>()->touches()) {
      fingerDown =
          fingerDown || (t.fingerId == MenuFocus::kMenuFinger && t.phase == TouchPhase::Began);
    }
    EXPECT_TRUE(fingerDown) << KeyName(key);
    player->Frame();
    EXPECT_EQ(clicked, "BottomLeft ") << KeyName(key);
    player->Tap(KeyCode::UpArrow);
  }
  player->Tap(KeyCode::DownArrow);
  player->Tap(KeyCode::DownArrow);
  ASSERT_EQ(player->Focused(), "");
  player->Tap(KeyCode::Return);
  player->Frame();
  player->Frame();
  EXPECT_EQ(gui->clicks, 1) << "the immediate-mode button clicks too";
}

TEST_F(MenuFocusTest, AMouseOrFingerHidesTheFocusUntilAKeyAsksAgain) {
  player->Tap(KeyCode::Tab);
  player->Tap(KeyCode::RightArrow);
  player->focus.Hide();
  EXPECT_FALSE(player->focus.focusRect());
  player->Tap(KeyCode::Return);
  player->Frame();
  EXPECT_EQ(clicked, "") << "the first key after the mouse only shows the focus again";
  EXPECT_EQ(player->Focused(), "TopRight");
}

// A keyboard-only player gets from the main menu to the kick-off of a quick match.
class MenuWalkTest : public GameFixture {};

TEST_F(MenuWalkTest, FromTheMainMenuToAQuickMatchKickOffByKeysAlone) {
  engine->LoadSceneImmediately("MainMenu");
  KeyPlayer player(*engine);
  Seconds(1);
  // At each screen the player moves the focus with Tab until the button they want has it,
  // then presses Return; nothing else touches the game.
  const struct {
    const char* scene;
    const char* button;
  } route[] = {
      {"MainMenu", "PlayBtn"},
      {"GameSelectionScene", "QuickMatchBtn"},
      {"1stTeamSelection", "NextBtn"},
      {"KickOffScene", "KickOffBtn"},
  };
  for (const auto& step : route) {
    ASSERT_EQ(engine->activeScene().name, step.scene);
    for (int tries = 0; player.Focused() != step.button; ++tries) {
      ASSERT_LT(tries, 40) << "no focus reached " << step.button << " on " << step.scene;
      player.Tap(KeyCode::Tab);
    }
    player.Tap(KeyCode::Return);
    for (int i = 0; i < 120 && engine->activeScene().name == step.scene; ++i) player.Frame();
    for (int i = 0; i < 30; ++i) player.Frame();
  }
  ASSERT_EQ(engine->activeScene().name, "MatchScene");
  EXPECT_TRUE(GameManager::SharedObject()->isQuickMatch);
  // The kick-off waits for the user's pass once the taker stands at the ball.
  auto passShowing = [&] {
    GameObject* pass = engine->Find("PassBtn");
    return pass && pass->activeInHierarchy();
  };
  for (int i = 0; i < 600 && !passShowing(); ++i) player.Frame();
  EXPECT_TRUE(passShowing());
  EXPECT_FALSE(GameManager::SharedObject()->IsGameReady);
}

// A gamepad has only the d-pad and A, so at half time, with the match's stick still on the
// screen, they must work the dialog as they do everywhere off the pitch.
TEST_F(MenuWalkTest, AtHalfTimeTheArrowsAndSpaceWorkTheDialog) {
  MatchSettings::MatchTime = 1;
  engine->LoadSceneImmediately("MatchScene");
  KeyPlayer player(*engine);
  GameManager& record = *GameManager::SharedObject();
  for (int i = 0; i < 600 && !engine->Find("PassBtn"); ++i) player.Frame();
  GameUIHandler::Instance->PassBtnClick(true);
  player.Frame();
  GameUIHandler::Instance->PassBtnClick(false);
  for (int i = 0; i < 60 * 60 && !record.ShowHalfTimeDialog; ++i) player.Frame();
  ASSERT_TRUE(record.ShowHalfTimeDialog);
  player.Frame();
  ASSERT_TRUE(engine->Find("Single Joystick"));

  // The first Space shows the focus on the button that plays on, the second presses it.
  player.Tap(KeyCode::Space);
  EXPECT_EQ(player.Focused(), "SecondHalfBtn");
  player.Tap(KeyCode::LeftArrow);
  EXPECT_EQ(player.Focused(), "HalfTimeMenuBtn");
  player.Tap(KeyCode::RightArrow);
  player.Tap(KeyCode::Space);
  for (int i = 0; i < 120 && record.IsFirstHalf; ++i) player.Frame();
  EXPECT_FALSE(record.IsFirstHalf);
}

// On the team screens Left and Right step through the teams as the on-screen arrows do, whatever
// the focus is on, and leave the focus where it was.
TEST_F(MenuWalkTest, OnTheTeamScreensLeftAndRightChangeTheTeam) {
  const struct {
    const char* scene;
    int* index;
  } screens[] = {
      {"1stTeamSelection", &TeamSelectionController::teamIndex},
      {"2ndTeamSelection", &TeamSelectionController2::teamIndex},
  };
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.scene);
    *screen.index = 5;
    engine->LoadSceneImmediately(screen.scene);
    KeyPlayer player(*engine);
    for (int i = 0; i < 5; ++i) player.Frame();
    player.Tap(KeyCode::RightArrow);
    player.Frame();
    EXPECT_EQ(*screen.index, 6);
    EXPECT_FALSE(player.focus.focusRect()) << "the team changes at once, as a tap would";
    player.Tap(KeyCode::Tab);
    const std::string focused = player.Focused();
    ASSERT_FALSE(focused.empty());
    for (KeyCode key : {KeyCode::LeftArrow, KeyCode::LeftArrow, KeyCode::LeftArrow}) {
      player.Tap(key);
      player.Frame();
    }
    EXPECT_EQ(*screen.index, 3);
    EXPECT_EQ(player.Focused(), focused);
    EXPECT_EQ(engine->activeScene().name, screen.scene);
  }
}

// Wherever a dialog comes up, the keys start on the choice that carries on: Space, Space (or
// Return, Return) never leaves a match or the game.
TEST_F(MenuWalkTest, DialogsStartTheFocusOnTheChoiceThatCarriesOn) {
  const struct {
    const char* scene;
    const char* dialog;
    const char* focus;
  } cases[] = {
      {"MatchScene", "PausePanel", "ResumeBtn"},
      {"MatchScene", "MatchEndDialog", "FullTimeMenuBtn"},
      {"MainMenu", "QuitDialog", "NoBtn"},
  };
  for (const auto& c : cases) {
    engine->LoadSceneImmediately(c.scene);
    KeyPlayer player(*engine);
    for (int i = 0; i < 30; ++i) player.Frame();
    engine->FindIncludingInactive(c.dialog)->SetActive(true);
    // Long enough for the quit dialog's buttons to spring up.
    for (int i = 0; i < 90; ++i) player.Frame();
    player.Tap(KeyCode::Return);
    EXPECT_EQ(player.Focused(), c.focus) << c.dialog;
  }
}

// From every button of the main menu the arrows lead to every other, one step at a time, and a
// button that a person sees above or below another is one step away.
TEST_F(MenuWalkTest, TheArrowsReachEveryMainMenuButtonFromEveryOther) {
  engine->LoadSceneImmediately("MainMenu");
  KeyPlayer player(*engine);
  for (int i = 0; i < 30; ++i) player.Frame();
  player.Tap(KeyCode::Tab);
  std::vector<std::string> names;
  for (const MenuFocus::Target& t : player.focus.Targets(*engine)) {
    names.push_back(t.object ? t.object->name() : "(gui)");
  }
  ASSERT_GE(names.size(), 5u);
  auto focusOn = [&](const std::string& name) {
    for (int tries = 0; player.Focused() != name; ++tries) {
      ASSERT_LT(tries, 20) << "Tab never reached " << name;
      player.Tap(KeyCode::Tab);
    }
  };
  std::map<std::string, std::map<KeyCode, std::string>> step;
  for (const std::string& from : names) {
    for (KeyCode key :
         {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow}) {
      focusOn(from);
      player.Tap(key);
      step[from][key] = player.Focused();
    }
  }
  EXPECT_EQ(step["MoreGamesBtn"][KeyCode::UpArrow], "PlayBtn");
  EXPECT_EQ(step["RateBtn"][KeyCode::UpArrow], "PlayBtn");
  EXPECT_EQ(step["PlayBtn"][KeyCode::DownArrow], "MoreGamesBtn");
  EXPECT_EQ(step["MoreGamesBtn"][KeyCode::RightArrow], "RateBtn");
  EXPECT_EQ(step["RateBtn"][KeyCode::LeftArrow], "MoreGamesBtn");
  for (const std::string& from : names) {
    std::set<std::string> reached{from};
    std::vector<std::string> queue{from};
    while (!queue.empty()) {
      const std::string at = queue.back();
      queue.pop_back();
      for (const auto& [key, to] : step[at]) {
        if (reached.insert(to).second) queue.push_back(to);
      }
    }
    for (const std::string& to : names) {
      EXPECT_TRUE(reached.count(to)) << "no way by arrows from " << from << " to " << to;
    }
  }
}

}  // namespace
}  // namespace sevens::platform
