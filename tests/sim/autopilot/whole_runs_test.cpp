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
    const fs::path file = dir.path() / PreferenceStore::kFileName;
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

}  // namespace
}  // namespace sevens::sim
