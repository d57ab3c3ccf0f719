// Whole runs as sevens-sim plays them: a cup over several launches on one store, a store that
// cannot be written, a damaged one, and one that another process held as the run started.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "app/sim/match_runner.h"
#include "engine/store/preferences.h"
#include "game/game.h"
#include "game/match/audio_manager.h"
#include "game/match/game_manager.h"
#include "tests/platform/native/sqlite/sqlite_store.h"

namespace sevens::sim {
namespace {

namespace fs = std::filesystem;

class ScratchDir {
 public:
  ScratchDir() {
    std::random_device rd;
    path_ = fs::temp_directory_path() /
            ("sevens-runs-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Halves of no length with an autopilot that only kicks off: every match a 0-0 draw, so the
// third group match loses the cup.
PlayOptions DrawnCup(const fs::path& dir, int matches) {
  PlayOptions o;
  o.mode = PlayMode::Cup;
  o.matches = matches;
  o.seed = 4;
  o.skill = 0;
  o.halfMinutes = 0;
  o.json = true;
  o.dataDir = dir;
  return o;
}

TEST(WholeRunsTest, ACupRunStopsOnlyOnceTheFinalScreenHasClosedTheCup) {
  ScratchDir dir;
  std::ostringstream out, err;
  ASSERT_EQ(PlayHeadless(DrawnCup(dir.path(), 3), out, err), 0) << err.str();
  PreferenceStore store = OpenStore(dir.path());
  EXPECT_EQ(store.GetInt("lost"), 1);
  EXPECT_EQ(store.GetInt("HasPendingCup"), 0);
  for (int m = 1; m <= 3; ++m) EXPECT_EQ(store.GetInt("match" + std::to_string(m) + "score1"), 0);
  EXPECT_NE(out.str().find("\"pending\":false"), std::string::npos) << out.str();

  // The next run draws a new cup instead of playing the lost one again.
  std::ostringstream again;
  ASSERT_EQ(PlayHeadless(DrawnCup(dir.path(), 1), again, err), 0) << err.str();
  store = OpenStore(dir.path());
  EXPECT_EQ(store.GetInt("HasPendingCup"), 1);
  EXPECT_EQ(store.GetInt("matchNumber"), 2);
  EXPECT_EQ(store.GetInt("match2score1"), -1);
}

TEST(WholeRunsTest, ARunWhoseStoreCannotBeWrittenSaysSoAndFails) {
  ScratchDir dir;
  // A file where the data folder should be.
  const fs::path blocked = dir.path() / "blocked";
  std::ofstream(blocked) << "not a folder";
  std::ostringstream out, err;
  EXPECT_EQ(PlayHeadless(DrawnCup(blocked, 1), out, err), 1);
  EXPECT_NE(err.str().find("cannot be written"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find(blocked.string()), std::string::npos) << err.str();
}

// A damaged store is moved aside by the launch that finds it, as the game does, and the run says
// so: a cup run plays on the store itself, a quick run on copies of it.
TEST(WholeRunsTest, ARunThatFindsItsStoreDamagedSaysSo) {
  const struct {
    PlayMode mode;
    const char* said;
    bool movedAside;
  } cases[] = {{PlayMode::Cup, "it was moved to", true},
               {PlayMode::Quick, "each match starts from an empty store", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(PlayModeName(c.mode));
    ScratchDir dir;
    const fs::path file = dir.path() / SqlitePreferenceStorage::kFileName;
    std::ofstream(file) << "not a store";
    PlayOptions o = DrawnCup(dir.path(), 2);
    o.mode = c.mode;
    std::ostringstream out, err;
    EXPECT_EQ(PlayHeadless(o, out, err), 0) << err.str();
    const std::string said = err.str();
    EXPECT_NE(said.find("the preference store in " + dir.path().string() + " is damaged"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_EQ(said.find("is damaged"), said.rfind("is damaged")) << "said once";
    std::ifstream in(file);
    const std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept == "not a store", !c.movedAside);
  }
}

// Every key the file holds, with its value as text.
std::map<std::string, std::string> FileKeys(const fs::path& dir) {
  std::map<std::string, std::string> keys;
  sqlite3* db = nullptr;
  sqlite3_open((dir / SqlitePreferenceStorage::kFileName).c_str(), &db);
  sqlite3_stmt* rows = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &rows, nullptr);
  while (sqlite3_step(rows) == SQLITE_ROW) {
    const auto* value = sqlite3_column_text(rows, 1);
    keys[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] =
        value ? reinterpret_cast<const char*>(value) : "";
  }
  sqlite3_finalize(rows);
  sqlite3_close(db);
  return keys;
}

// Another process holds the store in exclusive locking mode as a cup run starts, and lets go in
// the middle of its match. The run started empty and drew a cup of its own; when the lock goes,
// the player switches the music off. Only that reaches the file: the saved cup with its two
// results, the launch count and the reminder's schedule stay as they were.
TEST(WholeRunsTest, ARunThatStartedOnALockedStoreWritesOnlyThePlayersChoices) {
  ScratchDir dir;
  std::ostringstream out, err;
  ASSERT_EQ(PlayHeadless(DrawnCup(dir.path(), 2), out, err), 0) << err.str();
  std::map<std::string, std::string> saved = FileKeys(dir.path());
  ASSERT_EQ(saved["HasPendingCup"], "1");
  ASSERT_EQ(saved["matchNumber"], "3");
  for (const char* key : {"SessionCount", "firstTime", "NotificationTime", "isMusicOn"})
    ASSERT_TRUE(saved.contains(key)) << key;

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / SqlitePreferenceStorage::kFileName).c_str(), &other),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  PlayOptions o = DrawnCup(dir.path(), 1);
  o.seed = 9;
  o.halfMinutes = 1;
  o.team = (std::stoi(saved["playerTeamIndex"]) + 8) % 32;
  ResetClassWideStateForTesting();
  {
    HeadlessGame game(o.seed, o.dataDir, o.clock);
    ASSERT_TRUE(Preferences::Current().startedUnseen());
    MatchRunner runner(game, o);
    runner.Begin();
    bool live = false;
    while (!live && runner.Step()) {
      live = game.engine().activeScene().name == "MatchScene" &&
             GameManager::SharedObject()->IsGameReady;
    }
    ASSERT_TRUE(live);
    EXPECT_NE(Preferences::Current().GetInt("match1TeamIndex"), std::stoi(saved["match1TeamIndex"]))
        << "the run drew a cup of its own";
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Past the store's pause between tries, so that the next save reaches the file.
    std::this_thread::sleep_for(PreferenceStore::kRetryInterval + std::chrono::milliseconds(50));
    AudioManager::isMusicOn = false;
    AudioManager::Save();
    EXPECT_FALSE(Preferences::Current().problem());
    while (runner.Step()) {
    }
    EXPECT_TRUE(runner.End(true).report.finished);
  }
  ResetClassWideStateForTesting();

  std::map<std::string, std::string> now = FileKeys(dir.path());
  EXPECT_EQ(now["isMusicOn"], "0");
  saved["isMusicOn"] = "0";
  EXPECT_EQ(now, saved);
}

}  // namespace
}  // namespace sevens::sim
