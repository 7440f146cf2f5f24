// Cost of the animator: one model's pose per frame, in a steady state and while
// cross-fading, and the heap allocations a frame makes (the target is 0).
#include <benchmark/benchmark.h>

#include "bench/support/CountingAllocator.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace {

using namespace jp;

// The part tree of an animal template: every part under "Model", a few shapes under each.
Animator& BuildAnimal(World& world) {
  auto root = std::make_unique<Object>("Lion");
  auto model = std::make_unique<Object>("Model");
  const char* parts[] = {"Body", "Head", "Tail", "LegFL", "LegFR", "LegBL", "LegBR"};
  for (const char* name : parts) {
    auto part = std::make_unique<Object>(name);
    part->SetLocalPosition({0, 0.8f, 0});
    for (int i = 0; i < 3; ++i) part->AddChildDetached(std::make_unique<Object>("Shape"));
    if (std::string(name) == "Head") {
      part->AddChildDetached(std::make_unique<Object>("Mouth"));
      part->AddChildDetached(std::make_unique<Object>("Mane"));
    }
    model->AddChildDetached(std::move(part));
  }
  root->AddChildDetached(std::move(model));
  Object& o = world.Attach(std::move(root));
  return o.AddComponent<Animator>();
}

void ReportAllocations(benchmark::State& state, long long before, long long frames) {
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(jp::bench::Allocations() - before) / static_cast<double>(frames));
}

void BM_AnimatorSteadyWalk(benchmark::State& state) {
  World world;
  Animator& animator = BuildAnimal(world);
  animator.Play("Walk");
  for (int i = 0; i < 10; ++i) animator.Advance(1.0f / 60);
  const long long before = jp::bench::Allocations();
  long long frames = 0;
  for (auto _ : state) {
    animator.Play("Walk");  // controllers ask every frame
    animator.Advance(1.0f / 60);
    ++frames;
  }
  ReportAllocations(state, before, frames);
}
BENCHMARK(BM_AnimatorSteadyWalk);

void BM_AnimatorCrossFading(benchmark::State& state) {
  World world;
  Animator& animator = BuildAnimal(world);
  AnimationEvent step{"Walk", 0.5f, {}};
  int steps = 0;
  step.event.AddListener([&](const Argument&) { ++steps; });
  animator.events.push_back(std::move(step));
  const char* cycle[] = {"Walk", "Run", "Sit", "Roar", "Eat", "Idle"};
  for (int i = 0; i < 10; ++i) animator.Advance(1.0f / 60);
  const long long before = jp::bench::Allocations();
  long long frames = 0;
  for (auto _ : state) {
    // A new fade every 12 frames: most frames blend two states.
    if (frames % 12 == 0) animator.CrossFade(cycle[(frames / 12) % 6], 0.3f);
    animator.Advance(1.0f / 60);
    ++frames;
  }
  ReportAllocations(state, before, frames);
  benchmark::DoNotOptimize(steps);
}
BENCHMARK(BM_AnimatorCrossFading);

}  // namespace

BENCHMARK_MAIN();
