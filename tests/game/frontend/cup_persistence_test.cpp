// The cup across runs of the game: each run is a process of its own on one data directory, and
// one of them is killed outright the moment a result has been saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "engine/core/engine.h"
#include "engine/runtime/runtime.h"
#include "engine/store/preferences.h"
#include "engine/ui/ui_components.h"
#include "game/frontend/matches_scene_controller.h"
#include "game/frontend/team_selection.h"
#include "game/game.h"
#include "game/match/game_manager.h"
#include "platform/native/sqlite/data_directory_storage.h"

namespace sevens {
namespace {

namespace fs = std::filesystem;

// A run of the game in a child process; its exit status (or the signal that ended it, negated).
int RunGame(const fs::path& dataDir, const std::function<int(Engine&)>& run) {
  const pid_t pid = fork();
  if (pid == 0) {
    ResetClassWideStateForTesting();
    int code;
    {
      Engine engine;
      RuntimeOptions options;
      UseDataDirectory(options, dataDir);
      InstallEngineModules(engine, std::move(options));
      InstallGame(engine);
      code = run(engine);
    }
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// Opens the fixture screen and plays its next match with this score.
void PlayNextCupMatch(Engine& engine, int goals, int against) {
  engine.LoadSceneImmediately("MatchesScene");
  engine.Frame(1 / 60.f);
  GameManager* record = GameManager::SharedObject();
  record->isQuickMatch = false;
  record->playerTeamGoals = goals;
  record->opponentTeamGoals = against;
  MatchesSceneController::RecordMatchResult(engine);
}

class CupAcrossRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("sevens-cup-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
    ResetClassWideStateForTesting();
  }
  fs::path dir;
};

TEST_F(CupAcrossRunsTest, NextRunShowsTheSameCupWithItsResults) {
  const fs::path drawnFile = dir / "drawn.txt";
  // First run: a new cup for team 9, the first match won 2-0; the run ends normally.
  ASSERT_EQ(
      RunGame(dir,
              [&](Engine& engine) {
                TeamSelectionController::teamIndex = 9;
                PlayNextCupMatch(engine, 2, 0);
                std::ofstream out(drawnFile);
                for (int k = 1; k <= 7; ++k) {
                  out << Preferences::Current().GetInt(MatchesSceneController::TeamIndexKey(k))
                      << ' ';
                }
                return 0;
              }),
      0);
  // Second run: the second match won 1-0, then the process is killed before it can do anything
  // else, the way a phone kills a game in the background.
  ASSERT_EQ(RunGame(dir,
                    [](Engine& engine) {
                      PlayNextCupMatch(engine, 1, 0);
                      raise(SIGKILL);
                      return 0;
                    }),
            -SIGKILL);

  std::ifstream in(drawnFile);
  int drawn[7];
  for (int& team : drawn) in >> team;
  ASSERT_TRUE(in);
  EXPECT_EQ(drawn[0], 8);
  EXPECT_EQ(drawn[1], 10);
  EXPECT_EQ(drawn[2], 11);

  // Third run: the fixture screen, as the cup button opens it after a restart.
  ASSERT_EQ(RunGame(dir,
                    [&](Engine& engine) {
                      if (!MatchesSceneController::HasPendingCup()) return 1;
                      engine.LoadSceneImmediately("MatchesScene");
                      engine.Frame(1 / 60.f);
                      engine.Frame(1 / 60.f);
                      const auto* cup = engine.FindObjectOfType<MatchesSceneController>();
                      const int shown[7] = {cup->match1TeamIndex, cup->match2TeamIndex,
                                            cup->match3TeamIndex, cup->match4TeamIndex,
                                            cup->match5TeamIndex, cup->match6TeamIndex,
                                            cup->match7TeamIndex};
                      if (!std::equal(shown, shown + 7, drawn)) return 2;
                      if (cup->matchNumber != 3) return 3;
                      if (GameManager::SharedObject()->CurrentMatch != drawn[2]) return 4;
                      if (TeamSelectionController::teamIndex != 9) return 5;
                      auto score = [&](const char* name) {
                        return engine.Find(name)->GetComponent<UiText>()->text;
                      };
                      if (score("Match1Score") != "02 - 00") return 6;
                      if (score("Match2Score") != "01 - 00") return 7;
                      if (engine.Find("Match3Score")) return 8;
                      return 0;
                    }),
            0);
}

// A run killed the moment the result that loses the cup is recorded, before the final screen has
// opened: the result is kept and the cup is closed, so the next run draws a new one.
TEST_F(CupAcrossRunsTest, ARunKilledRightAfterTheDecidingResultLeavesTheCupClosed) {
  ASSERT_EQ(RunGame(dir,
                    [](Engine& engine) {
                      TeamSelectionController::teamIndex = 9;
                      PlayNextCupMatch(engine, 1, 0);
                      PlayNextCupMatch(engine, 1, 0);
                      PlayNextCupMatch(engine, 0, 0);
                      raise(SIGKILL);
                      return 0;
                    }),
            -SIGKILL);
  ASSERT_EQ(RunGame(dir,
                    [](Engine&) {
                      const PreferenceStore& store = Preferences::Current();
                      if (MatchesSceneController::HasPendingCup()) return 1;
                      if (store.GetInt("HasPendingCup") != 0) return 2;
                      if (store.GetInt("match3score1") != 0 || store.GetInt("match3score2") != 0)
                        return 3;
                      if (store.GetInt("matchNumber") != 4) return 4;
                      if (store.GetInt("lost") != 1) return 5;
                      return 0;
                    }),
            0);
}

}  // namespace
}  // namespace sevens
