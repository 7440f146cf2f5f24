// A frame of the real gameplay scene, headless (no renderer): the level, the
// player's animal walking, physics, UI layout, tweens and the game's
// components. Reports heap allocations per steady-state frame (target 0).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/App.h"
#include "bench/support/CountingAllocator.h"
#include "engine/input/Input.h"
#include "game/play/GameManager.h"

namespace {

using namespace jp;

void BM_GameplayFrame(benchmark::State& state) {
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
  if (GameManager* gm = GameManager::Instance.Get()) gm->ButtonsClicked("LevelDescriptionPlay");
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
BENCHMARK(BM_GameplayFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
