// Whole matches for the tests of headless play: the game from a fresh launch, with the autopilot
// on the user's side.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/sim/headless_game.h"
#include "app/sim/match_runner.h"
#include "game/game.h"
#include "game/match/game_manager.h"

namespace sevens::sim {

// The whole text of a file a run wrote; empty when there is none.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SimTest : public ::testing::Test {
 protected:
  void TearDown() override {
    runner.reset();
    game.reset();
    ResetClassWideStateForTesting();
  }

  // A fresh launch with a runner for these options; `record` installs the match recorder.
  MatchRunner& Launch(const PlayOptions& options, bool record = true) {
    runner.reset();
    game.reset();
    ResetClassWideStateForTesting();
    game = std::make_unique<HeadlessGame>(options.seed, options.dataDir, options.clock, record);
    runner = std::make_unique<MatchRunner>(*game, options);
    return *runner;
  }

  // A fresh launch heading for its first match, to be played a frame at a time with Step.
  MatchRunner& Start(const PlayOptions& options) {
    Launch(options).Begin();
    return *runner;
  }

  // Plays until the match is live (after the kick-off); false if it ends first.
  bool UntilLive() {
    while (runner->Step()) {
      if (game->engine().activeScene().name == "MatchScene" &&
          GameManager::SharedObject()->IsGameReady) {
        return true;
      }
    }
    return false;
  }

  static PlayOptions Single(uint64_t seed, int skill = 2, int halfMinutes = 2) {
    PlayOptions o;
    o.mode = PlayMode::Single;
    o.seed = seed;
    o.skill = skill;
    o.halfMinutes = halfMinutes;
    return o;
  }

  std::unique_ptr<HeadlessGame> game;
  std::unique_ptr<MatchRunner> runner;
};

}  // namespace sevens::sim
