// Whole runs as sevens-sim plays them: a cup over several launches on one store, and a store that
// cannot be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "app/sim/match_runner.h"
#include "engine/store/preference_store.h"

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
  PreferenceStore store = PreferenceStore::Open(dir.path());
  EXPECT_EQ(store.GetInt("lost"), 1);
  EXPECT_EQ(store.GetInt("HasPendingCup"), 0);
  for (int m = 1; m <= 3; ++m) EXPECT_EQ(store.GetInt("match" + std::to_string(m) + "score1"), 0);
  EXPECT_NE(out.str().find("\"pending\":false"), std::string::npos) << out.str();

  // The next run draws a new cup instead of playing the lost one again.
  std::ostringstream again;
  ASSERT_EQ(PlayHeadless(DrawnCup(dir.path(), 1), again, err), 0) << err.str();
  store = PreferenceStore::Open(dir.path());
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

}  // namespace
}  // namespace sevens::sim
