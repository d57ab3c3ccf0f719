// A launch, the piece every fresh-launch run repeats for each of its matches: the engine with all
// its modules, the game's content and the boot, the menus and the kick-off screen as the
// autopilot walks them, up to and including the first frame of "MatchScene". Headless, the
// synthesized sounds are never made (nothing hears them); what the desktop makes of them at its
// start is timed apart. Targets on one core: a launch of at most 3 ms, the sounds in at most
// 100 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/sim/headless_game.h"
#include "app/sim/match_runner.h"
#include "game/content/sounds.h"
#include "game/game.h"

namespace sevens::sim {
namespace {

PlayOptions SingleMatch(uint64_t seed) {
  PlayOptions o;
  o.mode = PlayMode::Single;
  o.seed = seed;
  o.skill = 2;
  return o;
}

// Boots a fresh game and plays it to its first match frame; returns the frames played.
int64_t LaunchToFirstMatchFrame(std::unique_ptr<HeadlessGame>& game,
                                std::unique_ptr<MatchRunner>& runner, uint64_t seed) {
  ResetClassWideStateForTesting();
  const PlayOptions options = SingleMatch(seed);
  game = std::make_unique<HeadlessGame>(options.seed, std::nullopt);
  runner = std::make_unique<MatchRunner>(*game, options);
  runner->setChecks(false);
  runner->Begin();
  while (game->engine().activeScene().name != "MatchScene") runner->Step();
  runner->Step();
  return runner->frames();
}

void BM_Launch(benchmark::State& state) {
  std::unique_ptr<HeadlessGame> game;
  std::unique_ptr<MatchRunner> runner;
  // The process's first launch meets cold caches and lazily built tables: it is left out.
  LaunchToFirstMatchFrame(game, runner, 1);
  uint64_t seed = 1;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    runner.reset();
    game.reset();
    state.ResumeTiming();
    frames += LaunchToFirstMatchFrame(game, runner, seed++);
  }
  // Each seed draws its own teams, so the walk through the menus differs a little in length.
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Launch)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_MakeSounds(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::AllSounds());
}
BENCHMARK(BM_MakeSounds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace sevens::sim

BENCHMARK_MAIN();
