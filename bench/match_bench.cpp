// "MatchScene" as a whole: a frame with every player in play, and a whole single match of two
// 90-s halves at 60 fps (some 11,000 frames), both played by the autopilot at its best.
// Targets on one core: a median frame of at most 10 us, a whole match in at most 0.15 s with its
// launch (bench_launch times that).
#include <benchmark/benchmark.h>

#include "app/sim/headless_game.h"
#include "app/sim/match_runner.h"
#include "game/game.h"
#include "game/match/game_manager.h"

namespace sevens::sim {
namespace {

PlayOptions Options(uint64_t seed, std::optional<int> halfMinutes) {
  PlayOptions o;
  o.mode = PlayMode::Single;
  o.seed = seed;
  o.skill = 2;
  o.halfMinutes = halfMinutes;
  return o;
}

void BM_MatchSceneFrame(benchmark::State& state) {
  ResetClassWideStateForTesting();
  // Halves long enough that the measured frames never reach half time.
  const PlayOptions options = Options(1, 1000);
  HeadlessGame game(options.seed, std::nullopt);
  MatchRunner runner(game, options);
  runner.setChecks(false);
  runner.Begin();
  const GameManager& record = *GameManager::SharedObject();
  while (!(game.engine().activeScene().name == "MatchScene" && record.IsGameReady)) {
    runner.Step();
  }
  for (auto _ : state) {
    // Stoppages (goals, catches) are left out: every measured frame is one of live play.
    while (!record.IsGameReady) {
      state.PauseTiming();
      runner.Step();
      state.ResumeTiming();
    }
    runner.Step();
  }
}
BENCHMARK(BM_MatchSceneFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_WholeMatch(benchmark::State& state) {
  uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    ResetClassWideStateForTesting();
    const PlayOptions options = Options(seed++, std::nullopt);
    auto game = std::make_unique<HeadlessGame>(options.seed, std::nullopt);
    auto runner = std::make_unique<MatchRunner>(*game, options);
    runner->setChecks(false);
    state.ResumeTiming();
    benchmark::DoNotOptimize(runner->PlayMatch(true));
    state.PauseTiming();
    runner.reset();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace sevens::sim

BENCHMARK_MAIN();
