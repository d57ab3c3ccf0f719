// Frame dispatch of the engine core: a scene of 200 objects with 3 components each, the shape of
// a busy match scene, whose components do next to nothing, so what is timed is the engine's own
// work per frame. Target: a median frame of at most 10 µs on one core.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"

namespace sevens {
namespace {

class Spinner : public Component {
  SEVENS_COMPONENT(Spinner)
  void Update() override { turns += engine().time().deltaTime; }
  float turns = 0;
};

class Stepper : public Component {
  SEVENS_COMPONENT(Stepper)
  void FixedUpdate() override { steps += 1; }
  int steps = 0;
};

class Follower : public Component {
  SEVENS_COMPONENT(Follower)
  void LateUpdate() override { ++frames; }
  int frames = 0;
};

void BM_FrameDispatch(benchmark::State& state) {
  Engine e;
  for (int i = 0; i < 200; ++i) {
    GameObject* o = e.CreateObject("O" + std::to_string(i));
    o->AddComponent<Spinner>();
    o->AddComponent<Stepper>();
    o->AddComponent<Follower>();
  }
  e.Frame(1 / 60.0f);
  for (auto _ : state) e.Frame(1 / 60.0f);
}
BENCHMARK(BM_FrameDispatch)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly();

}  // namespace
}  // namespace sevens

BENCHMARK_MAIN();
