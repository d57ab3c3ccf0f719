// The match screen's components: the clock, the score line and the result, the pause panel, the
// action buttons, the ways out of a match and the names scripts reach them by.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "tests/game/match_screen_fixture.h"

namespace sevens {
namespace {

// The shade the result text is expected to turn when the user's side is behind. Outcomes are
// compared with it as a plain yes or no, so the other colour is left open.
constexpr Color kRed{1, 0, 0, 1};

TEST_F(MatchScreenTest, ClockReadsMinutesAndSeconds) {
  Open();
  EXPECT_EQ(Text("MatchTime"), "00:00");
  // GameTime is in whole seconds. Minutes neither wrap at 60 nor stop at 99: 6543 is 109 * 60 + 3,
  // so it reads 109:03. The pairs 599/600 and 5999/6000 sit on either side of a change in the
  // number of digits.
  const std::vector<std::pair<int, const char*>> cases = {
      {0, "00:00"},   {9, "00:09"},    {61, "01:01"},    {599, "09:59"},
      {600, "10:00"}, {5999, "99:59"}, {6000, "100:00"}, {6543, "109:03"},
  };
  // The text follows GameTime only during live play, so without this flag the loop would keep
  // reading the opening 00:00.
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
  // Play stops before GameTime moves from 75 to 80. If the text were still refreshed it would read
  // 01:20 instead of holding 01:15.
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
  // The second half mirrors the first: the two goal counts trade 90 and -154, the two flags trade
  // 240 and -317. The count objects keep their own numbers, so PlayerGoals still reads 3 on its
  // new side, while the combined text has to reverse its order.
  const Case cases[] = {
      {true, 90, -154, 240, -317, "3 - 1", "1st"},
      {false, -154, 90, -317, 240, "1 - 3", "2nd"},
  };
  for (const Case& c : cases) {
    // The half and the flags go into the record before the scene loads, so they are already there
    // when its components start.
    record->IsFirstHalf = c.firstHalf;
    record->PlayerTeamFlagSprite = "flags/Brazil";
    record->OpponentTeamFlagSprite = "flags/Spain";
    e.LoadSceneImmediately("MatchScene");
    {
      // Built only after the load, because its parent ScoreTime belongs to the scene. It has to be
      // rebuilt for the second half, which loads the scene again.
      Engine::BuildScope build(e);
      GameObject* both = e.CreateObject("BothCounts", &Object("ScoreTime").transform());
      both->AddComponent<UiRect>();
      both->AddComponent<UiText>();
      auto* score = both->AddComponent<ScoreFieldController>();
      // With both flags set, one controller writes both counts into a single text, which covers
      // the joined form as well as the single counts.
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

TEST_F(MatchScreenTest, ResultText) {
  struct Case {
    int p, o;
    bool ours, theirs;
    const char* text;
    bool red;
  };
  // Side by side, the opponent's count is padded to two digits, so 1 becomes 01 and 10 stays 10;
  // alone it is not padded. Red needs our count shown and fewer goals than the opponent: 0-0 is
  // not red, nor is 1-3 when only their count is shown. With neither flag set, the opponent's
  // count appears.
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
    // Each case needs a fresh text, since red is not taken back once set and would leak from a
    // losing case into the next one.
    e.Destroy(&text.gameObject());
  }
}

TEST_F(MatchScreenTest, ResultStaysRedOnceBehind) {
  record->opponentTeamGoals = 1;
  UiText& text = AddResult(true, true);
  Play(0.05);
  // From 0-1 to 2-1: the digits follow the new score, but the colour does not return, so behind
  // once means red for the life of this text.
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
  // The freeze must fall between 0.7 s and 0.85 s after the press. Sound and panel change at once;
  // only the time scale waits.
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
  // Time scale, volume and flag are back right after the tap, while the score line's return from
  // height 2 to 0 is checked one frame later.
  e.Frame(kFrame);
  EXPECT_EQ(Object("ScoreTime").transform().position().y, 0);
}

TEST_F(MatchScreenTest, ResumeBeforeTheFreezeLeavesTheGameRunning) {
  Open();
  Tap("PauseBtn");
  Play(0.5);
  Tap("ResumeBtn");
  const double resumedAt = e.time().time;
  // Runs well past the moment the cancelled freeze was due. Game time must then have advanced by
  // the full second, so even a short stop in between would show up.
  Play(1);
  EXPECT_FALSE(PanelUp());
  EXPECT_EQ(e.time().timeScale, 1);
  EXPECT_NEAR(e.time().time - resumedAt, 1, 0.02);
}

TEST_F(MatchScreenTest, AHiddenScreenStopsTheGameAtOnceWithoutTheBannerAndKeepsItStopped) {
  // From live play, and from inside the delay of a press whose freeze has not come yet.
  for (const bool pressedFirst : {false, true}) {
    SCOPED_TRACE(pressedFirst ? "after a press" : "from play");
    Open();
    if (pressedFirst) {
      Tap("PauseBtn");
      Play(0.3);
    }
    // Capturing starts after the optional press, so the banner check covers only PauseMatchAtOnce
    // and the frames that follow it.
    ScopedLogCapture log;
    const double gameTime = e.time().time;
    PauseMatchAtOnce();
    EXPECT_TRUE(PanelUp());
    EXPECT_TRUE(PauseController::isPaused);
    EXPECT_EQ(Volume(), 0);
    EXPECT_EQ(e.time().timeScale, 0);
    // A full-screen ad that closes gives back the time scale it found when it opened.
    e.time().timeScale = 1;
    // The scale must be pushed back to 0 rather than set once. The 1/30 s tolerance below leaves
    // room for the little game time that slips by before that happens.
    Play(2);
    EXPECT_EQ(e.time().timeScale, 0);
    EXPECT_NEAR(e.time().time, gameTime, 1.0 / 30);
    for (const LogRecord& r : log.sink().Records()) {
      EXPECT_EQ(r.text.find("banner"), std::string::npos) << r.text;
    }

    Tap("ResumeBtn");
    // Long enough for the freeze of the earlier press to have come due, so a leftover one would
    // stop the resumed game here.
    Play(1);
    EXPECT_FALSE(PanelUp());
    EXPECT_EQ(e.time().timeScale, 1);
  }
}

TEST_F(MatchScreenTest, PauseIsIgnoredOnceAHalfHasEnded) {
  Open();
  // The clock removes the full-time dialog at the end of the first half.
  e.Destroy(screen.matchEndDialog.get());
  e.Frame(kFrame);
  Tap("PauseBtn");
  PauseMatchAtOnce();
  // Outlasts the freeze delay, so a pause that was refused on screen but still scheduled its
  // freeze would be caught.
  Play(1);
  EXPECT_FALSE(PanelUp());
  EXPECT_FALSE(PauseController::isPaused);
  EXPECT_EQ(Volume(), 1);
  EXPECT_EQ(e.time().timeScale, 1);
}

TEST_F(MatchScreenTest, ActionButtonsRaiseTheirFlagWhileHeld) {
  struct Case {
    const char* button;
    // A pointer to member lets one loop compare all four flags: pressing ShootBtn must raise
    // ShootBtnPressed and leave the other three down.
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
    // This flag is static and outlives the scene, so the first pass, which sets it, would
    // otherwise spoil the live case, where it must stay false.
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

TEST_F(MatchScreenTest, TheSecondHalfOfACupMatchGoesThroughTheKickOffScreen) {
  Open();
  screen.halfTimeDialog->SetActive(true);
  Button("SecondHalfBtn").Click();
  // The click only asks for the scene; the change is visible after the next frame.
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
  // A quick match or no pending cup leads to the main menu. In a cup, matchNumber 8 or more opens
  // the final celebration and clears HasPendingCup, 7 goes to the main menu, and 1 and 6 go to the
  // fixtures. Leaving the celebration itself goes to the main menu and keeps the pending cup.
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
      // These statics start out true so that the reset made on the way out is visible.
      PlayerPosition::PlayerTurn = true;
      InitGame::halfComplete = InitGame::matchcomplete = true;
      Open(c.from);
      // Each way out ends with the frame that loads the next scene.
      if (finish) {
        screen.matchEndDialog->SetActive(true);
        // Muted by hand, because this path never pauses and the restored volume would otherwise
        // prove nothing.
        e.Module<AudioSystem>()->setListenerVolume(0);
        log.sink().Clear();
        Button("FullTimeMenuBtn").Click();
        e.Frame(kFrame);
      } else {
        Tap("PauseBtn");
        // Waits until the freeze has come, so the exit has to bring the time scale back from 0 as
        // well as the sound.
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
      // Only the last banner line counts, so a hide followed by a show passes as shown. On the
      // pause path the expected text stays empty, which means no banner line at all.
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
  // Leaving must raise the volume to 1 whatever the effects setting says, or the menu would stay
  // silent after a paused match.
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
  // Calls by name with an argument list, as a script does. True stands for the button going down,
  // so PassBtnPressed must rise on the same instance the singleton getter returns; error stays
  // empty when the call succeeds.
  ui->methods.at("PassBtnClick").call(ui->singleton(), {Value(true)}, error);
  EXPECT_EQ(error, "");
  EXPECT_TRUE(GameUIHandler::Instance->PassBtnPressed);
  EXPECT_TRUE(ui->fields.at("PassBtnObj").get(ui->singleton()) ==
              Value(ObjectRef{&Object("PassBtn")}));
  PauseController::isPaused = true;
  // A static needs no instance, hence the null passed to its getter. Setting the C++ variable
  // first shows that the getter reads the live value.
  EXPECT_TRUE(e.types().Find("PauseController")->statics.at("isPaused").get(nullptr) ==
              Value(true));
}

}  // namespace
}  // namespace sevens
