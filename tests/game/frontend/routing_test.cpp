/*
 * Presses the back key, the retained buttons and the image-based buttons on the game's screens and
 * checks which scene follows and what state the press leaves behind. Most routing tests are tables
 * whose rows run the same way: open a scene, set the mode in the match record and the store,
 * press, let a frame carry out the load, compare. The mode is set after the scene has opened,
 * because opening can itself change it. The main menu tests add the exit dialog, the sound
 * switches and the store pages, and need the audio manager from the splash scene.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/services/application.h"
#include "engine/services/url_opener.h"
#include "engine/services/url_opener_module.h"
#include "engine/tween/tweener.h"
#include "engine/ui/toast.h"
#include "game/ads/social/store_pages.h"
#include "game/control/player_position.h"
#include "game/frontend/button_action.h"
#include "game/frontend/menus.h"
#include "game/frontend/team_selection.h"
#include "game/match/audio_manager.h"
#include "game/match/other_dialogues_active.h"
#include "game/match/pause_controller.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace sevens {
namespace {

// A row of a routing table. Where `expected` equals `scene`, the press must lead nowhere.
struct ModeCase {
  const char* scene;
  bool quick;
  bool oneGoal;
  bool pendingCup;
  const char* expected;
};

class RoutingTest : public FrontendFixture {
 protected:
  // The match kind lives in the shared record and the pending cup in the store, so both are
  // written. The stored match number is left alone; tests that depend on it set it afterwards.
  void SetMode(bool quick, bool oneGoal, bool pendingCup) {
    Record().isQuickMatch = quick;
    Record().OneGoalMatch = oneGoal;
    Store().SetInt("HasPendingCup", pendingCup ? 1 : 0);
  }
  // The scene a frame later, and nowhere to go after that.
  std::string SceneAfterLoads() {
    Frames(1);
    // A second load still waiting would change the scene one frame later, after the comparison had
    // already passed.
    EXPECT_FALSE(engine->sceneLoadPending());
    return Scene();
  }
  // For each case: its scene in its mode, then `press`, then the scene it leads to.
  template <size_t N, class Press>
  void ExpectRoutes(const ModeCase (&cases)[N], Press press) {
    // The table is taken by reference to an array, so its length is deduced and rows can be added
    // freely. `press` may run frames of its own; the frame in SceneAfterLoads then comes on top.
    for (const ModeCase& c : cases) {
      SCOPED_TRACE(std::string(c.scene) + (c.quick ? " quick" : " cup") +
                   (c.oneGoal ? " one-goal" : "") + (c.pendingCup ? " pending" : ""));
      Open(c.scene);
      // Opening the fixtures draws a cup; the case says whether one is pending.
      SetMode(c.quick, c.oneGoal, c.pendingCup);
      press();
      EXPECT_EQ(SceneAfterLoads(), c.expected);
    }
  }
};

TEST_F(RoutingTest, BackKeyFollowsTheSceneAndTheMode) {
  // The kick-off screen shows the order of the choices: quick goes back to the second selection, a
  // cup with a pending draw to the fixtures, and a cup without one to the first selection. The
  // fixture screen itself lets go just while a cup is pending.
  const ModeCase cases[] = {
      {"GameSelectionScene", true, false, false, "MainMenu"},
      {"1stTeamSelection", false, false, false, "GameSelectionScene"},
      {"2ndTeamSelection", true, false, false, "1stTeamSelection"},
      {"MatchesScene", false, false, true, "GameSelectionScene"},
      {"MatchesScene", false, false, false, "MatchesScene"},
      {"KickOffScene", false, false, true, "MatchesScene"},
      {"KickOffScene", false, false, false, "1stTeamSelection"},
      {"KickOffScene", true, false, false, "2ndTeamSelection"},
      // The key makes no difference for the one-goal kind; the screen's back button does (below).
      {"KickOffScene", true, true, false, "2ndTeamSelection"},
      {"GroupsScene", false, false, false, "1stTeamSelection"},
      {"GroupsScene", true, false, false, "GroupsScene"},
      {"FinalCeleberation", false, false, false, "FinalCeleberation"},
  };
  // The press includes the key's release, so the next row starts with the key up and its press
  // counts as a new one.
  ExpectRoutes(cases, [&] { PressBackKey(); });
}

// The kick-off screen's own back button knows that a one-goal match never showed the second
// selection screen.
TEST_F(RoutingTest, TheKickOffScreensBackButtonFollowsTheMode) {
  const ModeCase cases[] = {
      {"KickOffScene", false, false, true, "MatchesScene"},
      {"KickOffScene", false, false, false, "1stTeamSelection"},
      {"KickOffScene", true, false, false, "2ndTeamSelection"},
      {"KickOffScene", true, true, false, "1stTeamSelection"},
  };
  ExpectRoutes(cases, [&] { Click("BackBtn"); });
}

TEST_F(RoutingTest, ImageBasedNextFollowsTheSceneAndTheMode) {
  // The fixtures lead on in cup mode but not in quick mode, even with a cup pending. The second
  // selection leads to the kick-off in either mode, and the mode selection screen has no next at
  // all.
  const ModeCase cases[] = {
      {"1stTeamSelection", true, false, false, "2ndTeamSelection"},
      {"1stTeamSelection", false, false, false, "GroupsScene"},
      {"GroupsScene", false, false, false, "MatchesScene"},
      {"GroupsScene", true, false, false, "GroupsScene"},
      {"MatchesScene", false, false, true, "KickOffScene"},
      {"MatchesScene", true, false, true, "MatchesScene"},
      {"2ndTeamSelection", true, false, false, "KickOffScene"},
      {"2ndTeamSelection", false, false, false, "KickOffScene"},
      {"GameSelectionScene", false, false, false, "GameSelectionScene"},
  };
  ExpectRoutes(cases, [&] {
    // The button is made by the test in whatever scene is open, since the action goes by the
    // active scene and the mode. Calling Perform directly spares it a picture and a touch.
    auto* next = engine->CreateObject("ImageNext")->AddComponent<ButtonAction>();
    next->buttonType = ButtonAction::Buttons::Next;
    next->Perform();
  });
}

// The quick match button means quick and one-goal, the single match button quick with full play,
// and the cup button neither. The cup button alone looks at the pending flag, going to the
// fixtures when it is set.
TEST_F(RoutingTest, ModeButtonsSetTheMatchKindAndTheUsersKickOff) {
  const struct {
    const char* button;
    bool pendingCup;
    bool quick;
    bool oneGoal;
    const char* expected;
  } cases[] = {
      {"QuickMatchBtn", false, true, true, "1stTeamSelection"},
      {"SingleMatchBtn", false, true, false, "1stTeamSelection"},
      {"CupBtn", false, false, false, "1stTeamSelection"},
      {"CupBtn", true, false, false, "MatchesScene"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Open("GameSelectionScene");
    Store().SetInt("HasPendingCup", c.pendingCup ? 1 : 0);
    // The flags start as the opposite of what is expected, and the half and the turn start as
    // false, so a button that left one of them untouched would fail.
    Record().isQuickMatch = !c.quick;
    Record().OneGoalMatch = !c.oneGoal;
    Record().IsFirstHalf = false;
    PlayerPosition::PlayerTurn = false;
    Click(c.button);
    EXPECT_EQ(Scene(), c.expected);
    EXPECT_EQ(Record().isQuickMatch, c.quick);
    EXPECT_EQ(Record().OneGoalMatch, c.oneGoal);
    EXPECT_TRUE(Record().IsFirstHalf);
    EXPECT_TRUE(PlayerPosition::PlayerTurn);
  }
}

// Unlike the retained quick match button, which turns the one-goal choice on, this one leaves it
// as found; both values are tried for that reason.
TEST_F(RoutingTest, ImageBasedQuickMatchKeepsTheOneGoalChoice) {
  for (const bool oneGoal : {true, false}) {
    Open("GameSelectionScene");
    Record().OneGoalMatch = oneGoal;
    Record().isQuickMatch = false;
    PlayerPosition::PlayerTurn = false;
    GameObject* o = engine->CreateObject("ImageQuickMatch");
    // Tap touches the middle of this rectangle: 100 + 80 / 2 gives (140, 140).
    o->AddComponent<ScreenTexture>()->pixelInset = {100, 100, 80, 80};
    o->AddComponent<ButtonAction>()->buttonType = ButtonAction::Buttons::QuickMatch;
    Tap("ImageQuickMatch");
    EXPECT_EQ(Scene(), "1stTeamSelection");
    EXPECT_TRUE(Record().isQuickMatch);
    EXPECT_EQ(Record().OneGoalMatch, oneGoal);
    EXPECT_TRUE(PlayerPosition::PlayerTurn);
  }
}

TEST_F(RoutingTest, ImageBasedButtonActsOnlyWhenReleasedOverItsPicture) {
  Open("2ndTeamSelection");
  GameObject* o = engine->CreateObject("ImagePlay");
  auto* picture = o->AddComponent<ScreenTexture>();
  picture->texture = "ui/play";
  picture->pixelInset = {100, 100, 80, 80};
  // The picture to show while a finger is on the button. The controller swaps the texture and the
  // action does the routing, so both sit on the same object.
  o->AddComponent<ButtonController>()->hoverTexture = "ui/play_pressed";
  o->AddComponent<ButtonAction>()->buttonType = ButtonAction::Buttons::Play;
  Frames(1);
  Input& input = *engine->Module<Input>();

  input.InjectTouch(0, TouchPhase::Began, {140, 140});
  Frames(1);
  EXPECT_EQ(picture->texture, "ui/play_pressed");
  // The picture spans 100 to 180 on both axes, so (400, 400) is well outside it.
  input.InjectTouch(0, TouchPhase::Moved, {400, 400});
  Frames(1);
  EXPECT_EQ(picture->texture, "ui/play") << "the finger left the picture";
  input.InjectTouch(0, TouchPhase::Ended, {400, 400});
  // Two frames cover the release and a load it might have asked for; after one, a wrong load could
  // still be waiting.
  Frames(2);
  EXPECT_EQ(Scene(), "2ndTeamSelection");

  // The same button works with a plain tap, so the earlier silence was due to where the finger was
  // lifted.
  Tap("ImagePlay");
  EXPECT_EQ(Scene(), "GameSelectionScene");
}

TEST_F(RoutingTest, ImageBasedActionsLeadOnFromTheMatch) {
  using B = ButtonAction::Buttons;
  // The menu button depends most on the match number: in a cup, 4 leads back to the fixtures, 7 to
  // the main menu and 8, a won final, to the final screen. From the final screen itself 8 leads to
  // the main menu, and in quick mode a pending cup makes no difference.
  const struct {
    const char* name;
    B type;
    const char* from;
    bool quick;
    int pendingMatch;  // the stored "matchNumber" of a pending cup; 0 for no cup
    const char* expected;
  } cases[] = {
      {"second half, quick", B::PlaySecondHalf, "GameSelectionScene", true, 0, "MatchScene"},
      {"second half, cup", B::PlaySecondHalf, "GameSelectionScene", false, 2, "KickOffScene"},
      {"replay", B::Replay, "GameSelectionScene", true, 0, "MatchScene"},
      {"kick-off", B::KickOff, "KickOffScene", true, 0, "MatchScene"},
      {"cup, none pending", B::InternationalCup, "MainMenu", true, 0, "1stTeamSelection"},
      {"cup, pending", B::InternationalCup, "MainMenu", true, 3, "MatchesScene"},
      {"menu after a cup match", B::MainMenu, "GameSelectionScene", false, 4, "MatchesScene"},
      {"menu after the semi-final", B::MainMenu, "GameSelectionScene", false, 7, "MainMenu"},
      {"menu after the final", B::MainMenu, "GameSelectionScene", false, 8, "FinalCeleberation"},
      {"menu after a quick match", B::MainMenu, "GameSelectionScene", true, 4, "MainMenu"},
      {"menu on the final screen", B::MainMenu, "FinalCeleberation", false, 8, "MainMenu"},
      {"play", B::Play, "MainMenu", true, 0, "GameSelectionScene"},
      {"none", B::None, "MainMenu", true, 0, "MainMenu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.from);
    SetMode(c.quick, false, c.pendingMatch > 0);
    Store().SetInt("matchNumber", c.pendingMatch);
    // A match in progress at 2 - 1, with time stopped and the turn with the user. The values
    // differ from what most actions should leave, so the checks below can tell a reset from a
    // leftover.
    Record().IsFirstHalf = true;
    Record().playerTeamGoals = 2;
    Record().opponentTeamGoals = 1;
    Record().GameTime = 500;
    engine->time().timeScale = 0;
    PlayerPosition::PlayerTurn = true;
    auto* action = engine->CreateObject("Action")->AddComponent<ButtonAction>();
    action->buttonType = c.type;
    action->Perform();
    EXPECT_EQ(SceneAfterLoads(), c.expected);
    switch (c.type) {
      case B::PlaySecondHalf:
        // The second half clears the clock from 500 to 0 and hands over the kick-off but keeps the
        // goals; a replay starts again at 0 - 0.
        EXPECT_FALSE(Record().IsFirstHalf);
        EXPECT_EQ(Record().GameTime, 0);
        EXPECT_FALSE(PlayerPosition::PlayerTurn) << "the computer kicks off the second half";
        EXPECT_EQ(Record().playerTeamGoals, 2);
        break;
      case B::Replay:
        EXPECT_TRUE(Record().IsFirstHalf);
        EXPECT_EQ(Record().playerTeamGoals + Record().opponentTeamGoals, 0);
        break;
      case B::MainMenu:
        // Time was stopped before the press and must run again in the menu. The pending flag is
        // compared with a bool: a cup at match 4 expects 1, the way to the final screen 0, and a
        // quick match with a cup waiting still 1.
        EXPECT_EQ(engine->time().timeScale, 1);
        EXPECT_FALSE(PlayerPosition::PlayerTurn);
        // Only a won cup's last menu press ends it, on the way to the final screen.
        EXPECT_EQ(Store().GetInt("HasPendingCup"),
                  c.pendingMatch > 0 && std::string(c.expected) != "FinalCeleberation");
        break;
      case B::InternationalCup: EXPECT_FALSE(Record().isQuickMatch); break;
      default: break;
    }
    // Not all actions restart time, so it is set back before the next row opens its scene.
    engine->time().timeScale = 1;
  }
}

TEST_F(RoutingTest, ImageBasedTeamStepsChangeTheScreensTeam) {
  Open("1stTeamSelection");
  auto* step = engine->CreateObject("Step")->AddComponent<ButtonAction>();
  step->buttonType = ButtonAction::Buttons::PrevTeam;
  step->Perform();
  // Stepping back from team 0 wraps round to the last of the 32.
  EXPECT_EQ(TeamSelectionController::teamIndex, 31);
  EXPECT_EQ(Record().PlayerTeamFlagSprite, "flag/31");
  Open("2ndTeamSelection");
  step = engine->CreateObject("Step")->AddComponent<ButtonAction>();
  step->buttonType = ButtonAction::Buttons::NextTeam;
  step->Perform();
  // On the second selection screen the step moves the opponent from 0 to 1 and leaves the user's
  // 31 alone. The two screens keep separate indices.
  EXPECT_EQ(TeamSelectionController2::teamIndex, 1);
  EXPECT_EQ(Record().OpponentTeamFlagSprite, "flag/1");
  EXPECT_EQ(TeamSelectionController::teamIndex, 31);
  Open("MainMenu");
  step = engine->CreateObject("Step")->AddComponent<ButtonAction>();
  step->buttonType = ButtonAction::Buttons::NextTeam;
  step->Perform();
  // The main menu has no team to change, so the step must leave both indices as they were.
  EXPECT_EQ(TeamSelectionController::teamIndex, 31);
  EXPECT_EQ(TeamSelectionController2::teamIndex, 1);
}

class MainMenuTest : public FrontendFixture {
 protected:
  void SetUp() override {
    FrontendFixture::SetUp();
    // The audio manager's scene comes first, as at a launch; it switches the sound on.
    Open("Splash");
    // Cancels the splash screen's own timed move to the menu. Left running, it could load a scene
    // in the middle of a test that lets a second or more pass.
    AudioManager::au->CancelInvoke("OpenMainMenu");
    Open("MainMenu");
  }
  void TearDown() override {
    // A quit request outlives the engine of one test, and another test checks that none has been
    // made.
    Application::ResetForTesting();
    FrontendFixture::TearDown();
  }
  float Volume() { return engine->Module<AudioSystem>()->listenerVolume(); }
  ExitPopUp& PopUp() { return *ExitPopUp::instance; }
};

TEST_F(MainMenuTest, BackKeyOpensAndClosesTheExitPopUp) {
  // The dialog is switched on and off rather than built anew, so this reference holds for the
  // whole test.
  GameObject& dialog = Object("QuitDialog");
  EXPECT_FALSE(dialog.activeSelf());
  PressBackKey();
  EXPECT_EQ(Scene(), "MainMenu");
  EXPECT_TRUE(dialog.activeSelf());
  EXPECT_TRUE(PopUp().isNativeExtiOpened);
  EXPECT_EQ(Volume(), 0) << "the game is silent while it asks";

  // The box drops in from above; the buttons spring up after it, Yes first.
  EXPECT_GT(Get<UiRect>("PopUp").anchoredPosition.y, 500);
  // By 0.45 seconds the box has landed, Yes has begun to grow and No is still at zero size, which
  // pins down the order. At 1.05 seconds in all, both are at full size.
  Seconds(0.45);
  EXPECT_NEAR(Get<UiRect>("PopUp").anchoredPosition.y, 0, 1e-3);
  EXPECT_GT(Object("YesBtn").transform().localScale().x, 0);
  EXPECT_EQ(Object("NoBtn").transform().localScale().x, 0);
  Seconds(0.6);
  EXPECT_EQ(Object("YesBtn").transform().localScale(), Vec3::One());
  EXPECT_EQ(Object("NoBtn").transform().localScale(), Vec3::One());

  // The same key now closes the dialog instead of opening it, and the sound comes back with it.
  PressBackKey();
  EXPECT_FALSE(dialog.activeSelf());
  EXPECT_FALSE(PopUp().isNativeExtiOpened);
  EXPECT_EQ(Volume(), 1);
  EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(MainMenuTest, ImageBasedNoClosesTheDialogAndTheNextBackKeyOpensItAgain) {
  PressBackKey();
  // Longer than the 1.05 seconds after which both buttons have reached full size, so the tap meets
  // a dialog at rest.
  Seconds(1.1);
  Tap("NoBtn");
  EXPECT_FALSE(Object("QuitDialog").activeSelf());
  EXPECT_FALSE(PopUp().isNativeExtiOpened);
  EXPECT_EQ(Volume(), 1);
  // Opening again shows that No also reset the dialog's open state; had it stayed set, this press
  // would count as closing.
  PressBackKey();
  EXPECT_TRUE(Object("QuitDialog").activeSelf());
  EXPECT_FALSE(Application::QuitRequested());
}

TEST_F(MainMenuTest, ImageBasedYesQuits) {
  PressBackKey();
  Seconds(1.1);
  Tap("YesBtn");
  // Quitting is recorded as a request that can be read here, and the test process goes on.
  EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(MainMenuTest, SwitchesShowTheirStateAndStoreIt) {
  // The switch has two pictures, of which one is active at a time. Checking both catches a press
  // that shows the new one without hiding the old.
  EXPECT_TRUE(Object("MusicBtnOn").activeSelf());
  EXPECT_FALSE(Object("MusicBtnOff").activeSelf());
  Click("MusicBtn");
  EXPECT_FALSE(AudioManager::isMusicOn);
  // Read with a fallback of 1, so the 0 proves that the choice was written and not just kept in
  // memory. The effects switch is checked the same way.
  EXPECT_EQ(Store().GetInt("isMusicOn", 1), 0);
  EXPECT_FALSE(Object("MusicBtnOn").activeSelf());
  EXPECT_TRUE(Object("MusicBtnOff").activeSelf());

  EXPECT_TRUE(Object("SFXBtnOn").activeSelf());
  Click("SFXBtn");
  EXPECT_FALSE(AudioManager::isSFXOn);
  EXPECT_EQ(Store().GetInt("isSFXOn", 1), 0);
  EXPECT_FALSE(Object("SFXBtnOn").activeSelf());
  EXPECT_TRUE(Object("SFXBtnOff").activeSelf());
}

TEST_F(MainMenuTest, StoreButtonsOpenTheConfiguredPages) {
  StoreSettings::moreGamesUrl = "https://example.com/more";
  Click("MoreGamesBtn");
  Click("RateBtn");
  // The cast to a reference throws if the opener is not the recording one, so the test cannot pass
  // without a list of what was opened. The list keeps the order of the clicks.
  const auto& opened = dynamic_cast<RecordingUrlOpener&>(*StorePageOpener()).opened();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/more", StoreSettings::rateUrl}));
  Click("PlayBtn");
  EXPECT_EQ(Scene(), "GameSelectionScene");
}

// Until the game has store pages of its own, both buttons open placeholders on the reserved
// domain, as every other page of the game does.
TEST_F(MainMenuTest, StoreButtonsOpenPlaceholderPagesUntilTheGameHasItsOwn) {
  // The settings are static and another test changes one of them, so the defaults are restored
  // before they are checked.
  StoreSettings::ResetForTesting();
  Click("MoreGamesBtn");
  Click("RateBtn");
  const auto& opened = dynamic_cast<RecordingUrlOpener&>(*StorePageOpener()).opened();
  ASSERT_EQ(opened.size(), 2u);
  for (const std::string& url : opened) {
    const std::optional<std::string> page = WebAddressFor(url, UrlOpenerSettings{});
    // Stops the test before the address is dereferenced below, should a page have none.
    ASSERT_TRUE(page) << url;
    EXPECT_TRUE(page->starts_with("https://example.org/")) << *page;
  }
}

TEST_F(MainMenuTest, AStorePageThatCannotOpenSaysSoInAToast) {
  // Stands for a system that refuses all pages. The module takes ownership of it, and the failed
  // return is what should bring up the toast.
  struct NoBrowser : UrlOpener {
    bool Open(std::string_view) override { return false; }
  };
  engine->Module<UrlOpenerModule>()->setOpener(std::make_unique<NoBrowser>());
  Click("RateBtn");
  EXPECT_EQ(engine->Module<Toasts>()->showing(),
            "Cannot open the page: no web browser is set up on this computer");
}

// The match screen offers one pause and one way out, the newer panel's; the only older pictures
// on it are the joystick's.
TEST_F(RoutingTest, MatchScreenShowsOneSetOfControls) {
  Record().isQuickMatch = true;
  Open("MatchScene");
  EXPECT_TRUE(engine->FindIncludingInactive("PauseBtn"));
  EXPECT_TRUE(engine->FindIncludingInactive("PauseMenuBtn"));
  // The action component may be present as long as its type is None; a type with an action would
  // mean a second set of controls.
  for (const ButtonAction* action : engine->FindObjectsOfType<ButtonAction>()) {
    EXPECT_EQ(action->buttonType, ButtonAction::Buttons::None) << action->gameObject().name();
  }
  for (const ScreenTexture* picture : engine->FindObjectsOfType<ScreenTexture>()) {
    // A joystick picture may sit at any depth, so the climb goes up to the root object and its
    // name decides.
    const Transform* t = &picture->transform();
    while (t->parent()) t = t->parent();
    EXPECT_NE(t->gameObject().name().find("Joystick"), std::string::npos)
        << picture->gameObject().name();
  }
}

// The older pause, resume and menu pictures still work on any screen that places them.
TEST_F(RoutingTest, OlderPauseResumeAndMenuButtonsWorkWherePlaced) {
  Record().isQuickMatch = true;
  Open("MatchScene");
  // The pictures are 100 high and placed 120 apart, at 600, 480 and 360, which leaves a gap of 20
  // between them. A tap therefore reaches one button.
  float y = 600;
  for (auto [name, type] : {std::pair{"OldPause", ButtonAction::Buttons::Pause},
                            std::pair{"OldResume", ButtonAction::Buttons::Resume},
                            std::pair{"OldMenu", ButtonAction::Buttons::MainMenu}}) {
    GameObject* o = engine->CreateObject(name);
    o->AddComponent<ScreenTexture>()->pixelInset = {20, y, 100, 100};
    o->AddComponent<ButtonAction>()->buttonType = type;
    y -= 120;
  }
  Frames(1);
  Tap("OldPause");
  EXPECT_TRUE(PauseController::isPaused);
  // Resume is tapped while the match is paused, so touches have to be handled in that state too.
  Tap("OldResume");
  EXPECT_FALSE(PauseController::isPaused);

  // Once a half has ended the older pause button does nothing.
  Get<OtherDialoguesActive>("Main Camera").isOtherDialogueActive = true;
  // The match is running again at this point, so a pause that did go through would show in the
  // flag.
  Get<ButtonAction>("OldPause").Perform();
  EXPECT_FALSE(PauseController::isPaused);

  // Set to true first, so the false below is the menu button's doing. The dialog flag is still set
  // here: it holds back the pause button but not the way out.
  PlayerPosition::PlayerTurn = true;
  Tap("OldMenu");
  EXPECT_EQ(Scene(), "MainMenu");
  EXPECT_FALSE(PlayerPosition::PlayerTurn) << "leaving a match hands the next kick-off over";
}

}  // namespace
}  // namespace sevens
