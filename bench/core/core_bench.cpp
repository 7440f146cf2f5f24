// Frame cost of the engine core: every-frame callbacks, routines, delayed calls.
// Each benchmark also reports heap allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include "bench/support/CountingAllocator.h"
#include "engine/core/World.h"

namespace {

using namespace jp;

// Fills a world with many objects, routines or repeating calls, then hands it to RunSteadyFrames,
// which runs one warm-up frame and times one frame per iteration. Spinner is the measured work in
// the object benchmark and merely the owner in the other two. Setup happens before the allocation
// count is read, so it stays out of the figures.
class Spinner : public Component {
 public:
  void OnFrame() override { angle += 1.0f; }
  float angle = 0;
};

// Times steady frames of `world` and reports ns per unit of work and heap
// allocations per frame.
void RunSteadyFrames(benchmark::State& state, World& world, int units, const char* perUnit) {
  world.RunFrame(0);  // first runs, lists settle
  const long long before = jp::bench::Allocations();
  long long frames = 0;
  for (auto _ : state) {
    world.RunFrame(0);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(jp::bench::Allocations() - before) / static_cast<double>(frames));
  // Rate and invert together turn units per second into seconds per unit. With 1000 objects, 600
  // frames in 6 ms are 600000 units, or 10 ns each.
  state.counters[perUnit] = benchmark::Counter(static_cast<double>(frames * units),
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameOfObjects(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World world;
  world.time.SetFixedDelta(1.0f / 60);
  for (int i = 0; i < n; ++i) world.CreateObject("O" + std::to_string(i)).AddComponent<Spinner>();
  RunSteadyFrames(state, world, n, "ns_per_object");
}
BENCHMARK(BM_FrameOfObjects)->Arg(1000);

// Never finishes, so the number of live routines stays at n in every measured frame.
Routine Forever() {
  for (;;) co_await NextFrame();
}

void BM_RoutinesResuming(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World world;
  world.time.SetFixedDelta(1.0f / 60);
  Component& owner = world.CreateObject("Owner").AddComponent<Spinner>();
  for (int i = 0; i < n; ++i) owner.StartRoutine(Forever());
  RunSteadyFrames(state, world, n, "ns_per_routine");
}
BENCHMARK(BM_RoutinesResuming)->Arg(10000);

void BM_DelayedCalls(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World world;
  world.time.SetFixedDelta(1.0f / 60);
  Component& owner = world.CreateObject("Owner").AddComponent<Spinner>();
  int fired = 0;
  // The interval equals the fixed time step, so each call is meant to come due once a frame, which
  // is what dividing by n assumes. The counter is captured by reference and must stay alive while
  // frames run.
  for (int i = 0; i < n; ++i) owner.InvokeRepeating("Tick", 0, 1.0f / 60, [&fired] { ++fired; });
  RunSteadyFrames(state, world, n, "ns_per_call");
  benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_DelayedCalls)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
