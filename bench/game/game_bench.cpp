// A frame of the real gameplay scene, headless (no renderer): the level, the
// player's animal walking, physics, UI layout, tweens and the game's
// components; and the same frame with the guide path on (a navigation query and
// the line's points every frame). Reports heap allocations per steady-state
// frame (target 0).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/App.h"
#include "bench/support/CountingAllocator.h"
#include "engine/input/Input.h"
#include "game/play/GameManager.h"

namespace {

using namespace jp;

void RunGameplayFrames(benchmark::State& state, bool pathOn) {
  const auto dir = std::filesystem::temp_directory_path() / ("jp-bench-game-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  AppOptions o;
  o.headless = true;
  o.quiet = true;
  o.dataDir = dir.string();
  o.startScene = 2;
  o.prefs = {{"TutorialCompleted", "int", "1"}};
  App app(o);
  if (!app.Init()) {
    state.SkipWithError("the game did not start");
    return;
  }
  World& world = app.GetWorld();
  constexpr float kDelta = 1.0f / 60.0f;
  for (int i = 0; i < 5; ++i) world.RunFrame(kDelta);
  if (GameManager* gm = GameManager::Instance.Get()) {
    gm->ButtonsClicked("LevelDescriptionPlay");
    if (pathOn) gm->ButtonsClicked("PathOn");
  }
  if (Input* input = world.GetService<Input>()) input->QueueKey("W", true);
  for (int i = 0; i < 120; ++i) world.RunFrame(kDelta);  // walking, camera following, fade done

  const long long before = jp::bench::Allocations();
  long long frames = 0;
  for (auto _ : state) {
    world.RunFrame(kDelta);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(jp::bench::Allocations() - before) / static_cast<double>(frames));
  app.Shutdown();
  std::filesystem::remove_all(dir);
}
void BM_GameplayFrame(benchmark::State& state) { RunGameplayFrames(state, false); }
BENCHMARK(BM_GameplayFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_GameplayFrameWithGuidePath(benchmark::State& state) { RunGameplayFrames(state, true); }
BENCHMARK(BM_GameplayFrameWithGuidePath)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
