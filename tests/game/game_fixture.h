// A whole engine with every module and the game installed, a fresh in-memory store and the
// class-wide game state reset, for tests of game components.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/runtime/runtime.h"
#include "game/game.h"

namespace sevens {

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetClassWideStateForTesting();
    engine = std::make_unique<Engine>(1);
    RuntimeOptions options;
    ChooseRuntime(options);
    InstallEngineModules(*engine, std::move(options));
    InstallGame(*engine);
  }
  void TearDown() override {
    engine.reset();
    ResetClassWideStateForTesting();
  }
  // What a test gives the engine besides the defaults, before its modules are installed.
  virtual void ChooseRuntime(RuntimeOptions&) {}

  void Frames(int n, float fps = 60) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0f / fps);
  }
  void Seconds(double s, float fps = 60) {
    double end = engine->time().unscaledTime + s - 1e-9;
    while (engine->time().unscaledTime < end) engine->Frame(1.0f / fps);
  }
  // Plays frames until `done` holds, at most `seconds` of game time; false if it never did.
  template <class Pred>
  bool PlayUntil(Pred done, double seconds) {
    const double end = engine->time().time + seconds;
    while (!done()) {
      if (engine->time().time > end) return false;
      engine->Frame(1 / 60.0f);
    }
    return true;
  }

  std::unique_ptr<Engine> engine;
};

}  // namespace sevens
