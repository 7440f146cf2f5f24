// The platform loop's share of a frame: taking the OS's events and turning
// them into input. A steady frame should allocate nothing here.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>

#include "bench/support/CountingAllocator.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformLoop.h"

namespace {

using namespace jp;

// A "window" on SDL's offscreen driver, unpaced, with Input behind it.
struct Rig {
  Rig() : loop(world) {
    world.SetService<Input>(&input);
    world.SetService<ScreenSize>(&screen);
    world.AddSystem(&input);
    GraphicsHooks hooks;
    hooks.targetFrameRate = [] { return 0; };
    loop.SetGraphics(hooks);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    ok = loop.Open({}, error);
  }
  ~Rig() { world.RemoveSystem(&input); }
  World world;
  Input input;
  ScreenSize screen;
  PlatformLoop loop;
  bool ok = false;
};

void BM_QuietFrame(benchmark::State& state) {
  Rig rig;
  if (!rig.ok) {
    state.SkipWithError("no offscreen video");
    return;
  }
  const long long before = bench::Allocations();
  for (auto _ : state) {
    rig.loop.PumpEvents();
    benchmark::DoNotOptimize(rig.loop.FrameDelta());
    rig.input.BeforeFrame(rig.world);
  }
  state.counters["allocs/iter"] = double(bench::Allocations() - before) / double(state.iterations());
}
BENCHMARK(BM_QuietFrame);

// A finger dragging and a key held: the events of a busy frame.
void BM_BusyFrame(benchmark::State& state) {
  Rig rig;
  if (!rig.ok) {
    state.SkipWithError("no offscreen video");
    return;
  }
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.fingerId = 3;
  down.tfinger.x = down.tfinger.y = 0.5f;
  rig.loop.HandleEvent(down);
  SDL_Event move = down;
  move.type = SDL_FINGERMOTION;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_LSHIFT;
  SDL_Event keyUp = key;
  keyUp.type = SDL_KEYUP;
  rig.input.BeforeFrame(rig.world);
  const long long before = bench::Allocations();
  for (auto _ : state) {
    move.tfinger.x = move.tfinger.x > 0.6f ? 0.4f : move.tfinger.x + 0.01f;
    rig.loop.HandleEvent(move);
    rig.loop.HandleEvent(key);
    rig.loop.HandleEvent(keyUp);
    rig.input.BeforeFrame(rig.world);
  }
  state.counters["allocs/iter"] = double(bench::Allocations() - before) / double(state.iterations());
}
BENCHMARK(BM_BusyFrame);

}  // namespace

BENCHMARK_MAIN();
