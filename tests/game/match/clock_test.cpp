/*
 * Checks the match clock: how fast it ticks, how it ends a half or a match, and what it sets off
 * then. StartClock first gets the audio manager running if there is none, then creates an InitGame
 * with its limit and dialogs and plays one frame. A test then sets IsGameReady on the shared match
 * record, as a kick-off would, plays frames and reads the results from the record, the dialogs and
 * the store. Most tests use a limit of 0, so that the first tick already ends the half. Derived
 * fixtures swap in a store on disk, or fakes that count requests.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/store/preferences.h"
#include "game/control/player.h"
#include "game/match/audio_manager.h"
#include "game/match/game_manager.h"
#include "game/match/init_game.h"
#include "game/match/sound_bank.h"
#include "platform/native/sqlite/data_directory_storage.h"
#include "platform/native/sqlite/sqlite_preference_storage.h"
#include "tests/game/game_fixture.h"
#include "tests/test_dir.h"

namespace sevens {
namespace {

// A match clock with its two dialogs and the in-match interface, and an audio manager.
class ClockTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    record = GameManager::SharedObject();
    Engine::BuildScope build(*engine);
    GameObject* sounds = engine->CreateObject("Sounds");
    auto* audio = sounds->AddComponent<AudioManager>();
    auto source = [&](const char* clip) {
      auto* s = engine->CreateObject(clip, &sounds->transform())->AddComponent<AudioSource>();
      s->setClip(GameSound(clip));
      return Handle<AudioSource>(s);
    };
    audio->pauseWhistle = source("pause_whistle");
    audio->onMatchStart = source("crowd_loop");
    halfTime = engine->CreateObject("HalfTimeDialog");
    fullTime = engine->CreateObject("FullTimeDialog");
    engine->CreateObject("GameGUI");
  }

  void StartAudio() {
    // The audio manager takes over the run and reads the stored switches in its first frame.
    Frames(1);
    ASSERT_NE(AudioManager::au, nullptr);
    // These tests stay in the clock's scene: no menu 2 s after start-up.
    AudioManager::au->CancelInvoke("OpenMainMenu");
  }

  // Starts the clock's scene (its set-up runs when it is created) and plays a frame.
  InitGame* StartClock(int matchTime, bool quick = false) {
    if (!AudioManager::au) StartAudio();
    InitGame* clock;
    {
      Engine::BuildScope build(*engine);
      clock = engine->CreateObject("MatchView")->AddComponent<InitGame>();
      clock->MatchTime = matchTime;
      clock->quickHalf = quick;
      clock->halfTimeDialog = halfTime;
      clock->matchEndDialog = fullTime;
    }
    Frames(1);
    return clock;
  }

  bool WhistlePlaying() { return AudioManager::au->pauseWhistle->isPlaying(); }

  GameManager* record = nullptr;
  // Handles and not plain pointers, because the clock destroys the dialog its half does not need.
  // A handle then tests false, where a pointer would dangle.
  Handle<GameObject> halfTime, fullTime;
};

TEST_F(ClockTest, TicksAtMostOncePerFrameWhilePlayIsLive) {
  const struct {
    int fps;
    int clockSecondsPerSecond;
  } cases[] = {{60, 10}, {24, 8}, {5, 5}};
  // The counts fit a 0.1 s timer that starts again from zero at each tick. At 60 fps that is every
  // 6th frame, so 10 ticks; at 24 fps 0.1 s is 2.4 frames, so every 3rd frame and 8 ticks; at 5
  // fps a frame lasts 0.2 s but still gives one tick, so 5.
  for (auto c : cases) {
    SCOPED_TRACE(c.fps);
    InitGame* clock = StartClock(15);
    Frames(c.fps, c.fps);
    // From the second pass on, the record comes from a match that was live and had ticked, so this
    // also shows that a new start clears the time and stops play.
    EXPECT_EQ(record->GameTime, 0) << "no tick before the kick-off";
    record->IsGameReady = true;
    Frames(c.fps, c.fps);
    EXPECT_EQ(record->GameTime, c.clockSecondsPerSecond);
    engine->time().timeScale = 0;
    Frames(c.fps, c.fps);
    EXPECT_EQ(record->GameTime, c.clockSecondsPerSecond) << "no tick while paused";
    engine->time().timeScale = 1;
    // The old clock must be gone before the next pass, or two clocks would tick the same record.
    engine->Destroy(&clock->gameObject());
    Frames(1);
  }
}

TEST_F(ClockTest, QuickHalfTicksEveryFrame) {
  StartClock(15, /*quick=*/true);
  record->IsGameReady = true;
  Frames(30);
  EXPECT_EQ(record->GameTime, 30);
}

TEST_F(ClockTest, FirstHalfEndsOnTheFirstTickPastTheLimitAndStaysEnded) {
  PreferenceStore& store = Preferences::Current();
  // A value other than 0, so that the zero read later has to come from the clock.
  store.SetInt("lost", 5);
  StartClock(0);
  EXPECT_FALSE(halfTime->activeSelf());
  EXPECT_FALSE(fullTime->activeSelf());
  record->IsGameReady = true;
  // Six frames at 60 fps make 0.1 s and so one tick, which takes GameTime to 1, past the limit of
  // 0.
  Frames(6);
  EXPECT_EQ(record->GameTime, 1);
  EXPECT_FALSE(record->IsGameReady);
  EXPECT_TRUE(Player::noControls);
  EXPECT_TRUE(record->ShowHalfTimeDialog);
  EXPECT_TRUE(halfTime->activeSelf());
  EXPECT_EQ(store.GetInt("lost"), 0);
  EXPECT_TRUE(WhistlePlaying());
  Frames(1);
  // The full-time dialog and the in-match interface go; the half-time one stays.
  EXPECT_FALSE(fullTime);
  EXPECT_TRUE(InitGame::matchcomplete);
  // The search covers inactive objects too, so an interface that was only hidden would fail here.
  EXPECT_EQ(engine->FindIncludingInactive("GameGUI"), nullptr);

  // A restart that comes later is undone on the next frame, and the whistle is not heard again.
  AudioManager::au->pauseWhistle->Stop();
  record->IsGameReady = true;
  Frames(1);
  EXPECT_FALSE(record->IsGameReady);
  Frames(30);
  EXPECT_FALSE(WhistlePlaying());
  EXPECT_TRUE(halfTime->activeSelf());
}

// The clock with its store in a file, watched by a second connection that sees a new data
// version after every commit the game makes.
class ClockOnDiskTest : public ClockTest {
 protected:
  void ChooseRuntime(RuntimeOptions& options) override { UseDataDirectory(options, dir.path()); }
  void TearDown() override {
    // The second connection is closed before the test directory, a member of this fixture, is
    // destroyed.
    if (watcher) sqlite3_close(watcher);
    ClockTest::TearDown();
  }
  // SQLite changes this number for a connection when another one commits. Values compare only
  // within one connection, so the watcher is opened once and kept.
  int64_t DataVersion() {
    if (!watcher) {
      const auto file = dir.path() / SqlitePreferenceStorage::kFileName;
      EXPECT_EQ(sqlite3_open(file.c_str(), &watcher), SQLITE_OK);
    }
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(watcher, "PRAGMA data_version", -1, &stmt, nullptr);
    int64_t v = -1;
    if (sqlite3_step(stmt) == SQLITE_ROW) v = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return v;
  }

  TestDir dir;
  sqlite3* watcher = nullptr;
};

TEST_F(ClockOnDiskTest, TheHalfTimeDialogDoesNotWriteTheStoreOnEveryFrame) {
  StartClock(0);
  record->IsGameReady = true;
  Frames(6);
  ASSERT_TRUE(halfTime->activeSelf());
  ASSERT_EQ(Preferences::Current().GetInt("lost"), 0);
  // Read after the half has ended, so that writes made at the whistle are not counted, only those
  // of the 120 frames that follow.
  const int64_t version = DataVersion();
  Frames(120);
  EXPECT_TRUE(halfTime->activeSelf());
  EXPECT_EQ(DataVersion(), version);
}

TEST_F(ClockTest, OneGoalMatchesNeverEndAHalf) {
  record->OneGoalMatch = true;
  StartClock(0, /*quick=*/true);
  record->IsGameReady = true;
  Frames(120);
  // With the quick clock 120 frames are 120 ticks, far past the limit of 0, and play is still
  // live.
  EXPECT_EQ(record->GameTime, 120);
  EXPECT_TRUE(record->IsGameReady);
  EXPECT_FALSE(halfTime->activeSelf());
}

TEST_F(ClockTest, FirstHalfZeroesTheScoreAndTheSecondKeepsItWithTheViewTurned) {
  record->playerTeamGoals = 2;
  record->opponentTeamGoals = 1;
  InitGame* clock = StartClock(15);
  EXPECT_EQ(record->playerTeamGoals, 0);
  EXPECT_NEAR(clock->transform().eulerAngles().y, 0, 1e-3);
  engine->Destroy(&clock->gameObject());
  Frames(1);
  record->playerTeamGoals = 2;
  record->opponentTeamGoals = 1;
  // Set before the clock is created, because its set-up reads the half: in a first half it would
  // zero the score again.
  record->IsFirstHalf = false;
  clock = StartClock(15);
  EXPECT_EQ(record->playerTeamGoals, 2);
  EXPECT_EQ(record->opponentTeamGoals, 1);
  EXPECT_NEAR(clock->transform().eulerAngles().y, 180, 1e-3);
  EXPECT_NEAR(clock->transform().eulerAngles().x, InitGame::kViewPitch, 1e-3);
}

class FullTimeMute : public ClockTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FullTimeMute, MutesOnlyWithEffectsOn) {
  const bool effects = GetParam();
  record->IsFirstHalf = false;
  record->isQuickMatch = true;
  StartAudio();
  // Set only after StartAudio, whose first frame reads the stored switches and would overwrite it.
  // StartClock then finds the manager running and does not start it again.
  AudioManager::isSFXOn = effects;
  StartClock(0);
  record->IsGameReady = true;
  // Six frames bring the tick that ends the match; by the seventh the half-time dialog is gone as
  // well.
  Frames(7);
  EXPECT_TRUE(record->ShowMatchEndDialog);
  EXPECT_TRUE(fullTime->activeSelf());
  EXPECT_EQ(engine->Module<AudioSystem>()->listenerVolume(), effects ? 0.0f : 1.0f);
  EXPECT_TRUE(InitGame::halfComplete);
  EXPECT_FALSE(halfTime);
}

INSTANTIATE_TEST_SUITE_P(Effects, FullTimeMute, ::testing::Bool());

TEST_F(ClockTest, CupResultIsRecordedEveryFrameOnceTheMatchIsOver) {
  static int calls;
  // A static keeps its value if the test is repeated in one process, so it is zeroed here.
  calls = 0;
  InitGame::cupResultStep = [] { ++calls; };
  record->IsFirstHalf = false;
  StartClock(0);
  record->IsGameReady = true;
  // The match ends on the 6th frame, which leaves at least four more for the step to be called in.
  Frames(10);
  // The hook is shared by the whole class, so it is taken out again for later tests.
  InitGame::cupResultStep = nullptr;
  EXPECT_GE(calls, 4);
}

// A platform that counts what the game asks of it: to keep the stored data, to show notifications.
struct Asked {
  int toKeep = 0;
  int permission = 0;
};

// A store that keeps nothing: it opens empty and drops what is committed, and only counts the
// requests to keep the data.
class AskingStorage : public PreferenceStorage {
 public:
  explicit AskingStorage(Asked& asked) : asked_(asked) {}
  std::string where() const override { return "memory"; }
  PreferenceOpening Open() override { return {}; }
  std::optional<std::string> Reread(PreferenceTable&) override { return std::nullopt; }
  std::optional<std::string> Commit(const PreferenceTable&, Extent) override {
    return std::nullopt;
  }
  void AskToKeep() override { ++asked_.toKeep; }

 private:
  Asked& asked_;
};

class AskingPresenter : public RecordingNotificationPresenter {
 public:
  explicit AskingPresenter(Asked& asked) : asked_(asked) {}
  void AskPermission() override { ++asked_.permission; }

 private:
  Asked& asked_;
};

class ClockAskingTest : public ClockTest {
 protected:
  void ChooseRuntime(RuntimeOptions& options) override {
    options.preferenceStorage = std::make_unique<AskingStorage>(asked);
    options.notificationPresenter = std::make_unique<AskingPresenter>(asked);
  }
  // Both fakes hold a reference to this. The fixture drops its engine in TearDown, before its
  // members are destroyed.
  Asked asked;
};

TEST_F(ClockAskingTest, AFinishedMatchAsksOnceToKeepTheDataAndToNotifyAndNothingBefore) {
  StartAudio();
  EXPECT_EQ(asked.toKeep + asked.permission, 0) << "never at start";
  // The end of a first half is no finished match.
  InitGame* clock = StartClock(0);
  record->IsGameReady = true;
  Frames(10);
  ASSERT_TRUE(record->ShowHalfTimeDialog);
  EXPECT_EQ(asked.toKeep + asked.permission, 0);

  engine->Destroy(&clock->gameObject());
  Frames(1);
  record->IsFirstHalf = false;
  clock = StartClock(0);
  record->IsGameReady = true;
  // The match ends on the 6th frame; the other four would show a request that is repeated on every
  // frame.
  Frames(10);
  // The end of the first half destroyed the full-time dialog, so this clock was given an empty
  // handle and the record's flag is checked instead.
  ASSERT_TRUE(record->ShowMatchEndDialog);
  EXPECT_EQ(asked.toKeep, 1);
  EXPECT_EQ(asked.permission, 1);

  // A one-goal match is finished by its goal.
  engine->Destroy(&clock->gameObject());
  Frames(1);
  record->OneGoalMatch = true;
  record->IsFirstHalf = true;
  // The clock does not end a one-goal match, so the finish is called directly. The counts go from
  // 1 to 2, one request for each finished match.
  StartClock(0, /*quick=*/true)->QuickMatchFinish();
  Frames(5);
  EXPECT_EQ(asked.toKeep, 2);
  EXPECT_EQ(asked.permission, 2);
}

}  // namespace
}  // namespace sevens
