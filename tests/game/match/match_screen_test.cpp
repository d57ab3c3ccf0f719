#include "game/scenes/match_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/store/preferences.h"
#include "engine/ui/ui_system.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_manager.h"
#include "game/control/player.h"
#include "game/control/player_position.h"
#include "game/match/audio_manager.h"
#include "game/match/game_manager.h"
#include "game/match/game_ui_handler.h"
#include "game/match/init_game.h"
#include "game/match/match_displays.h"
#include "game/match/match_screen_types.h"
#include "game/match/pause_controller.h"

namespace sevens {
namespace {

constexpr float kFrame = 1 / 60.f;
constexpr Color kRed{1, 0, 0, 1};

// An engine whose scenes are the match screen ("MatchScene", and "FinalCeleberation" to try the
// menu buttons there) and empty stand-ins for the screens a match leads to.
class MatchScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameManager::ResetForTesting();
    InitGame::halfComplete = false;
    InitGame::matchcomplete = false;
    InitGame::Instance = nullptr;
    Player::noControls = false;
    PauseController::isPaused = false;
    PauseController::Instance = nullptr;
    GameUIHandler::Instance = nullptr;
    PlayerPosition::PlayerTurn = true;
    PlayerPosition::FirstPassClick = false;
    AudioManager::au = nullptr;
    AudioManager::isSFXOn = true;
    AdManager::instance = nullptr;
    AdController::instance = nullptr;

    InstallEngineModules(e, RuntimeOptions{});
    RegisterMatchScreenTypes(e.types());
    for (const char* name : {"MatchScene", "FinalCeleberation"}) {
      e.RegisterScene(name, [this](Engine& engine) {
        screen = BuildMatchScreen(engine, *engine.CreateObject("Main Camera"));
      });
    }
    for (const char* name : {"MainMenu", "MatchesScene", "KickOffScene"}) {
      e.RegisterScene(name, [](Engine&) {});
    }
    // The boot scene's banner controller, which outlives every scene.
    GameObject* ads = e.CreateObject("Ads");
    ads->AddComponent<AdController>();
    e.DontDestroyOnLoad(ads);
    record = GameManager::SharedObject();
  }

  void Open(const char* scene = "MatchScene") {
    e.LoadSceneImmediately(scene);
    e.Frame(kFrame);
  }
  // Unscaled seconds, as a person waits.
  void Play(double seconds) {
    const double end = e.time().unscaledTime + seconds - 1e-9;
    while (e.time().unscaledTime < end) e.Frame(kFrame);
  }

  GameObject& Object(const char* name) { return *e.FindIncludingInactive(name); }
  UiButton& Button(const char* name) { return *Object(name).GetComponent<UiButton>(); }
  const std::string& Text(const char* name) { return Object(name).GetComponent<UiText>()->text; }
  float LocalX(const char* name) { return Object(name).GetComponent<UiRect>()->anchoredPosition.x; }
  Rect OnScreen(const char* name) {
    return e.Module<UiSystem>()->ScreenRect(Object(name).GetComponent<UiRect>());
  }
  // A finger tap on the middle of what is drawn there.
  void Tap(const char* name) {
    const Rect r = OnScreen(name);
    const Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    e.Module<Input>()->InjectTouch(0, TouchPhase::Began, at);
    e.Frame(kFrame);
    e.Module<Input>()->InjectTouch(0, TouchPhase::Ended, at);
    e.Frame(kFrame);
  }
  bool PanelUp() { return Object("PausePanel").activeSelf(); }
  // A full-time result text of its own, on the record's current goals.
  UiText& AddResult(bool ours, bool theirs) {
    Engine::BuildScope build(e);
    GameObject* o = e.CreateObject("Result");
    auto* text = o->AddComponent<UiText>();
    auto* result = o->AddComponent<MatchResult>();
    result->ourTeamScore = ours;
    result->opponentTeamScore = theirs;
    return *text;
  }
  float Volume() { return e.Module<AudioSystem>()->listenerVolume(); }

  Engine e;
  MatchScreen screen;
  GameManager* record = nullptr;
};

TEST_F(MatchScreenTest, ClockReadsMinutesAndSeconds) {
  Open();
  EXPECT_EQ(Text("MatchTime"), "00:00");
  const std::vector<std::pair<int, const char*>> cases = {
      {0, "00:00"},   {9, "00:09"},    {61, "01:01"},    {599, "09:59"},
      {600, "10:00"}, {5999, "99:59"}, {6000, "100:00"}, {6543, "109:03"},
  };
  record->IsGameReady = true;
  for (const auto& [gameTime, expected] : cases) {
    record->GameTime = gameTime;
    e.Frame(kFrame);
    EXPECT_EQ(Text("MatchTime"), expected) << gameTime;
  }
}

TEST_F(MatchScreenTest, ClockStandsStillWhilePlayIsNotLive) {
  Open();
  record->IsGameReady = true;
  record->GameTime = 75;
  e.Frame(kFrame);
  record->IsGameReady = false;
  record->GameTime = 80;
  Play(0.1);
  EXPECT_EQ(Text("MatchTime"), "01:15");
}

TEST_F(MatchScreenTest, ScoreLineSwapsSidesInTheSecondHalf) {
  struct Case {
    bool firstHalf;
    float playerGoalsX, opponentGoalsX, playerFlagX, opponentFlagX;
    const char* bothCounts;
    const char* half;
  };
  const Case cases[] = {
      {true, 90, -154, 240, -317, "3 - 1", "1st"},
      {false, -154, 90, -317, 240, "1 - 3", "2nd"},
  };
  for (const Case& c : cases) {
    record->IsFirstHalf = c.firstHalf;
    record->PlayerTeamFlagSprite = "flags/Brazil";
    record->OpponentTeamFlagSprite = "flags/Spain";
    e.LoadSceneImmediately("MatchScene");
    {
      Engine::BuildScope build(e);
      GameObject* both = e.CreateObject("BothCounts", &Object("ScoreTime").transform());
      both->AddComponent<UiRect>();
      both->AddComponent<UiText>();
      auto* score = both->AddComponent<ScoreFieldController>();
      score->playerGoals = score->oppositeGoals = true;
    }
    record->playerTeamGoals = 3;
    record->opponentTeamGoals = 1;
    Play(0.1);
    EXPECT_EQ(Text("PlayerGoals"), "3");
    EXPECT_EQ(Text("OpponentGoals"), "1");
    EXPECT_EQ(Text("BothCounts"), c.bothCounts);
    EXPECT_EQ(LocalX("PlayerGoals"), c.playerGoalsX) << c.firstHalf;
    EXPECT_EQ(LocalX("OpponentGoals"), c.opponentGoalsX) << c.firstHalf;
    EXPECT_EQ(LocalX("PlayerFlag"), c.playerFlagX) << c.firstHalf;
    EXPECT_EQ(LocalX("OpponentFlag"), c.opponentFlagX) << c.firstHalf;
    EXPECT_EQ(Text("HalfInfo"), c.half);
    EXPECT_EQ(Object("PlayerFlag").GetComponent<UiImage>()->sprite, "flags/Brazil");
    EXPECT_EQ(Object("OpponentFlag").GetComponent<UiImage>()->sprite, "flags/Spain");
  }
}

// A first-goal-wins match has no halves to show: its score line has the clock alone, in the
// middle of the two counts, where a match of two halves has the half under the clock.
TEST_F(MatchScreenTest, OnlyAMatchOfTwoHalvesShowsTheHalf) {
  for (const bool oneGoal : {true, false}) {
    record->isQuickMatch = true;
    record->OneGoalMatch = oneGoal;
    Open();
    EXPECT_EQ(e.FindIncludingInactive("HalfInfo") != nullptr, !oneGoal) << oneGoal;
    const Rect clock = OnScreen("MatchTime");
    const Rect line = OnScreen("ScoreTime");
    const float middle = clock.y + clock.height / 2 - (line.y + line.height / 2);
    if (oneGoal) {
      EXPECT_NEAR(middle, 0, 0.5f);
    } else {
      EXPECT_GT(middle, 0);
      EXPECT_EQ(Text("HalfInfo"), "1st");
    }
  }
}

TEST_F(MatchScreenTest, ResultText) {
  struct Case {
    int p, o;
    bool ours, theirs;
    const char* text;
    bool red;
  };
  const Case cases[] = {
      {2, 1, true, true, "2 - 01", false}, {1, 2, true, true, "1 - 02", true},
      {0, 0, true, true, "0 - 00", false}, {3, 10, true, true, "3 - 10", true},
      {2, 1, true, false, "2", false},     {1, 2, true, false, "1", true},
      {2, 1, false, true, "1", false},     {1, 3, false, true, "3", false},
      {1, 3, false, false, "3", false},
  };
  for (const Case& c : cases) {
    record->playerTeamGoals = c.p;
    record->opponentTeamGoals = c.o;
    UiText& text = AddResult(c.ours, c.theirs);
    Play(0.05);
    EXPECT_EQ(text.text, c.text) << c.p << "-" << c.o << " " << c.ours << c.theirs;
    EXPECT_EQ(text.color == kRed, c.red) << c.p << "-" << c.o << " " << c.ours << c.theirs;
    e.Destroy(&text.gameObject());
  }
}

TEST_F(MatchScreenTest, ResultStaysRedOnceBehind) {
  record->opponentTeamGoals = 1;
  UiText& text = AddResult(true, true);
  Play(0.05);
  record->playerTeamGoals = 2;
  Play(0.05);
  EXPECT_EQ(text.text, "2 - 01");
  EXPECT_EQ(text.color, kRed);
}

TEST_F(MatchScreenTest, PauseSilencesAtOnceAndStopsTheGameAfterTheDelay) {
  Open();
  EXPECT_FALSE(PanelUp());
  Tap("PauseBtn");
  EXPECT_TRUE(PanelUp());
  EXPECT_TRUE(PauseController::isPaused);
  EXPECT_EQ(Volume(), 0);
  Play(0.7);
  EXPECT_EQ(e.time().timeScale, 1);
  Play(0.15);
  EXPECT_EQ(e.time().timeScale, 0);
  EXPECT_EQ(Object("ScoreTime").transform().position().y, 2);

  // The panel takes every touch meanwhile; a pause request from elsewhere (a script, the older
  // pause button) must not flip the flag back off while the panel is up.
  Tap("PauseBtn");
  GameUIHandler::Instance->PauseBtnClick();
  EXPECT_TRUE(PauseController::isPaused);

  Tap("ResumeBtn");
  EXPECT_FALSE(PanelUp());
  EXPECT_FALSE(PauseController::isPaused);
  EXPECT_EQ(Volume(), 1);
  EXPECT_EQ(e.time().timeScale, 1);
  e.Frame(kFrame);
  EXPECT_EQ(Object("ScoreTime").transform().position().y, 0);
}

TEST_F(MatchScreenTest, ResumeBeforeTheFreezeLeavesTheGameRunning) {
  Open();
  Tap("PauseBtn");
  Play(0.5);
  Tap("ResumeBtn");
  const double resumedAt = e.time().time;
  Play(1);
  EXPECT_FALSE(PanelUp());
  EXPECT_EQ(e.time().timeScale, 1);
  EXPECT_NEAR(e.time().time - resumedAt, 1, 0.02);
}

TEST_F(MatchScreenTest, PauseIsIgnoredOnceAHalfHasEnded) {
  Open();
  // The clock removes the full-time dialog at the end of the first half.
  e.Destroy(screen.matchEndDialog.get());
  e.Frame(kFrame);
  Tap("PauseBtn");
  Play(1);
  EXPECT_FALSE(PanelUp());
  EXPECT_FALSE(PauseController::isPaused);
  EXPECT_EQ(Volume(), 1);
  EXPECT_EQ(e.time().timeScale, 1);
}

TEST_F(MatchScreenTest, ActionButtonsRaiseTheirFlagWhileHeld) {
  struct Case {
    const char* button;
    bool GameUIHandler::*flag;
  };
  const Case cases[] = {
      {"PassBtn", &GameUIHandler::PassBtnPressed},
      {"ShootBtn", &GameUIHandler::ShootBtnPressed},
      {"SprintBtn", &GameUIHandler::SprintBtnPressed},
      {"TackleBtn", &GameUIHandler::TackleBtnPressed},
  };
  Open();
  record->IsGameReady = true;
  GameUIHandler& ui = *GameUIHandler::Instance;
  for (const Case& c : cases) {
    // Hidden until the players show them in live play.
    EXPECT_FALSE(Object(c.button).activeSelf()) << c.button;
    Object(c.button).SetActive(true);
    Button(c.button).Press();
    for (const Case& other : cases) EXPECT_EQ(ui.*other.flag, other.flag == c.flag) << c.button;
    Button(c.button).Release();
    EXPECT_FALSE(ui.*c.flag) << c.button;
  }
  EXPECT_EQ(ui.PassBtnObj, &Object("PassBtn"));
  EXPECT_EQ(ui.ShootBtnObj, &Object("ShootBtn"));
  EXPECT_EQ(ui.SprintBtnObj, &Object("SprintBtn"));
  EXPECT_EQ(ui.TackleBtnObj, &Object("TackleBtn"));
}

TEST_F(MatchScreenTest, APassBeforeTheKickOffAlsoAsksForTheKickOffPass) {
  for (const bool live : {false, true}) {
    PlayerPosition::FirstPassClick = false;
    Open();
    record->IsGameReady = live;
    Object("PassBtn").SetActive(true);
    Button("PassBtn").Press();
    EXPECT_TRUE(GameUIHandler::Instance->PassBtnPressed);
    EXPECT_EQ(PlayerPosition::FirstPassClick, !live) << live;
    // Letting go asks for nothing, even once play has stopped.
    record->IsGameReady = false;
    Button("PassBtn").Release();
    EXPECT_FALSE(GameUIHandler::Instance->PassBtnPressed);
    EXPECT_EQ(PlayerPosition::FirstPassClick, !live) << live;
  }
}

TEST_F(MatchScreenTest, TheDialogsOutliveTheInMatchInterface) {
  record->isQuickMatch = true;
  Open();
  {
    Engine::BuildScope build(e);
    auto* clock = e.CreateObject("MatchView")->AddComponent<InitGame>();
    clock->MatchTime = 0;
    clock->halfTimeDialog = screen.halfTimeDialog;
    clock->matchEndDialog = screen.matchEndDialog;
  }
  record->playerTeamGoals = 1;
  record->IsGameReady = true;
  Play(0.3);
  ASSERT_EQ(e.FindIncludingInactive("GameGUI"), nullptr);
  ASSERT_TRUE(screen.halfTimeDialog->activeSelf());

  Button("SecondHalfBtn").Click();
  e.Frame(kFrame);
  EXPECT_FALSE(InitGame::halfComplete);
  EXPECT_FALSE(PlayerPosition::PlayerTurn);
  EXPECT_FALSE(record->IsFirstHalf);
  EXPECT_EQ(record->GameTime, 0);
  EXPECT_EQ(record->playerTeamGoals, 1);
  EXPECT_EQ(e.activeScene().name, "MatchScene");
}

TEST_F(MatchScreenTest, TheSecondHalfOfACupMatchGoesThroughTheKickOffScreen) {
  Open();
  screen.halfTimeDialog->SetActive(true);
  Button("SecondHalfBtn").Click();
  e.Frame(kFrame);
  EXPECT_EQ(e.activeScene().name, "KickOffScene");
}

TEST_F(MatchScreenTest, MenuButtonsLeadOnByMatchAndCup) {
  struct Case {
    const char* name;
    const char* from;
    bool quickMatch;
    int pendingCup;
    int matchNumber;
    const char* to;
    int pendingCupAfter;
  };
  const Case cases[] = {
      {"on the final screen", "FinalCeleberation", false, 1, 3, "MainMenu", 1},
      {"cup won", "MatchScene", false, 1, 8, "FinalCeleberation", 0},
      {"past the final", "MatchScene", false, 1, 9, "FinalCeleberation", 0},
      {"first group match", "MatchScene", false, 1, 1, "MatchesScene", 1},
      {"quarter-final", "MatchScene", false, 1, 6, "MatchesScene", 1},
      {"final to come", "MatchScene", false, 1, 7, "MainMenu", 1},
      {"quick match while a cup waits", "MatchScene", true, 1, 3, "MainMenu", 1},
      {"quick match", "MatchScene", true, 0, 0, "MainMenu", 0},
      {"no cup in progress", "MatchScene", false, 0, 3, "MainMenu", 0},
  };
  ScopedLogCapture log;
  for (const bool finish : {true, false}) {
    for (const Case& c : cases) {
      const std::string label = std::string(finish ? "full-time " : "pause ") + c.name;
      PreferenceStore& store = Preferences::Current();
      store.SetInt("HasPendingCup", c.pendingCup);
      store.SetInt("matchNumber", c.matchNumber);
      record->isQuickMatch = c.quickMatch;
      PlayerPosition::PlayerTurn = true;
      InitGame::halfComplete = InitGame::matchcomplete = true;
      Open(c.from);
      // Each way out ends with the frame that loads the next scene.
      if (finish) {
        screen.matchEndDialog->SetActive(true);
        e.Module<AudioSystem>()->setListenerVolume(0);
        log.sink().Clear();
        Button("FullTimeMenuBtn").Click();
        e.Frame(kFrame);
      } else {
        Tap("PauseBtn");
        Play(1);
        log.sink().Clear();
        Tap("PauseMenuBtn");
      }
      EXPECT_EQ(e.activeScene().name, c.to) << label;
      EXPECT_EQ(store.GetInt("HasPendingCup"), c.pendingCupAfter) << label;
      EXPECT_FALSE(PlayerPosition::PlayerTurn) << label;
      EXPECT_FALSE(InitGame::halfComplete || InitGame::matchcomplete) << label;
      EXPECT_FALSE(PauseController::isPaused) << label;
      EXPECT_EQ(e.time().timeScale, 1) << label;
      EXPECT_EQ(Volume(), 1) << label;
      std::string lastBanner;
      for (const LogRecord& r : log.sink().Records()) {
        if (r.text.find("banner") != std::string::npos) lastBanner = r.text;
      }
      // The full-time button keeps the banner up on the way out, except into the cup's fixtures;
      // the pause panel's button leaves the banner alone.
      std::string expectedBanner;
      if (finish) {
        expectedBanner =
            std::string(c.to) == "MatchesScene" ? "----- bannerhide" : "----- bannershow";
      }
      EXPECT_EQ(lastBanner, expectedBanner) << label;
    }
  }
}

TEST_F(MatchScreenTest, LeavingAPausedMatchWithEffectsOffStillTurnsTheSoundBackOn) {
  AudioManager::isSFXOn = false;
  Open();
  Tap("PauseBtn");
  EXPECT_EQ(Volume(), 0);
  Tap("PauseMenuBtn");
  EXPECT_EQ(e.activeScene().name, "MainMenu");
  EXPECT_EQ(Volume(), 1);
}

TEST_F(MatchScreenTest, ScriptsReachThePanelByItsClassName) {
  Open();
  const TypeInfo* ui = e.types().Find("GameUIHandler");
  ASSERT_TRUE(ui && ui->singleton);
  std::string error;
  ui->methods.at("PassBtnClick").call(ui->singleton(), {Value(true)}, error);
  EXPECT_EQ(error, "");
  EXPECT_TRUE(GameUIHandler::Instance->PassBtnPressed);
  EXPECT_TRUE(ui->fields.at("PassBtnObj").get(ui->singleton()) ==
              Value(ObjectRef{&Object("PassBtn")}));
  PauseController::isPaused = true;
  EXPECT_TRUE(e.types().Find("PauseController")->statics.at("isPaused").get(nullptr) ==
              Value(true));
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const Rect& inner, float width, float height) {
  return inner.x >= 0 && inner.y >= 0 && inner.x + inner.width <= width &&
         inner.y + inner.height <= height;
}

TEST_F(MatchScreenTest, LayoutFitsWideAndNarrowScreens) {
  const std::pair<int, int> screens[] = {{1280, 720}, {2400, 1080}, {1024, 768}, {1920, 1080}};
  const char* actions[] = {"PassBtn", "ShootBtn", "SprintBtn", "TackleBtn"};
  const char* scoreLine[] = {"PlayerFlag",    "OpponentFlag", "PlayerGoals",
                             "OpponentGoals", "MatchTime",    "HalfInfo"};
  Open();
  for (const auto& [w, h] : screens) {
    const auto width = static_cast<float>(w);
    const auto height = static_cast<float>(h);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    e.Module<Input>()->SetScreenSize(w, h);
    for (const bool firstHalf : {true, false}) {
      record->IsFirstHalf = firstHalf;
      Play(0.05);
      std::vector<Rect> taken = {OnScreen("PauseBtn"), OnScreen("ScoreTime")};
      for (const char* name : actions) {
        const Rect r = OnScreen(name);
        EXPECT_TRUE(Inside(r, width, height)) << size << " " << name;
        // Under the right thumb: the right half, below the score line.
        EXPECT_GT(r.x, width / 2) << size << " " << name;
        EXPECT_LT(r.y + r.height, height * 0.6f) << size << " " << name;
        for (const Rect& other : taken) EXPECT_FALSE(Overlap(r, other)) << size << " " << name;
        taken.push_back(r);
      }
      const Rect holder = OnScreen("ScoreTime");
      EXPECT_NEAR(holder.x + holder.width / 2, width / 2, 0.5f) << size;
      const Rect pause = OnScreen("PauseBtn");
      EXPECT_TRUE(Inside(pause, width, height)) << size;
      EXPECT_GT(pause.x, width * 0.75f) << size;
      EXPECT_GT(pause.y, height * 0.75f) << size;
      for (size_t i = 0; i < std::size(scoreLine); ++i) {
        const Rect r = OnScreen(scoreLine[i]);
        EXPECT_TRUE(Inside(r, width, height)) << size << " " << scoreLine[i];
        EXPECT_GT(r.y, height * 0.75f) << size << " " << scoreLine[i];
        EXPECT_FALSE(Overlap(r, pause)) << size << " " << scoreLine[i];
        for (size_t j = 0; j < i; ++j) {
          EXPECT_FALSE(Overlap(r, OnScreen(scoreLine[j])))
              << size << " " << scoreLine[i] << " " << scoreLine[j];
        }
      }
    }
    for (const char* box : {"PauseBox", "HalfTimeDialogBox", "MatchEndDialogBox"}) {
      EXPECT_TRUE(Inside(OnScreen(box), width, height)) << size << " " << box;
    }
  }
}

}  // namespace
}  // namespace sevens
