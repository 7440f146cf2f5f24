// Frames of the real gameplay scene, headless (no renderer): the level, the
// player's animal walking, physics, UI layout, tweens and the game's
// components; the same frame with the guide path on (a navigation query and the
// line's points every frame); and the level-complete screen's cash payout.
// Reports heap allocations per steady-state frame (target 0).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/App.h"
#include "bench/support/CountingAllocator.h"
#include "bench/support/LevelOptions.h"
#include "engine/input/Input.h"
#include "game/play/GameManager.h"
#include "game/play/UiManager.h"
#include "game/rewards/CashCollectionControll.h"

namespace {

using namespace jp;

constexpr float kDelta = 1.0f / 60.0f;

// The first level started as a player with the tutorial done, in a store of its own.
class HeadlessLevel {
 public:
  explicit HeadlessLevel(const std::string& name)
      : dir_(std::filesystem::temp_directory_path() / ("jp-bench-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir_);
    app_ = std::make_unique<App>(jp::bench::LevelOptions(dir_.string()));
    started_ = app_->Init();
  }
  ~HeadlessLevel() {
    if (started_) app_->Shutdown();
    std::filesystem::remove_all(dir_);
  }
  // Runs the scene's first frames; false (the benchmark skipped) when the game did not start.
  bool Begin(benchmark::State& state) {
    if (!started_) {
      state.SkipWithError("the game did not start");
      return false;
    }
    Frames(5);
    return true;
  }
  World& GetWorld() { return app_->GetWorld(); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) GetWorld().RunFrame(kDelta);
  }
  // Runs one frame per benchmark iteration and reports the allocations they made.
  void Measure(benchmark::State& state) {
    const long long before = jp::bench::Allocations();
    long long frames = 0;
    for (auto _ : state) {
      GetWorld().RunFrame(kDelta);
      ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(jp::bench::Allocations() - before) / static_cast<double>(frames));
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<App> app_;
  bool started_ = false;
};

void RunGameplayFrames(benchmark::State& state, bool pathOn) {
  HeadlessLevel level(pathOn ? "path" : "game");
  if (!level.Begin(state)) return;
  if (GameManager* gm = GameManager::Instance.Get()) {
    gm->ButtonsClicked("LevelDescriptionPlay");
    if (pathOn) gm->ButtonsClicked("PathOn");
  }
  if (Input* input = level.GetWorld().GetService<Input>()) input->QueueKey("W", true);
  level.Frames(120);  // walking, camera following, fade done
  level.Measure(state);
}
void BM_GameplayFrame(benchmark::State& state) { RunGameplayFrames(state, false); }
BENCHMARK(BM_GameplayFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_GameplayFrameWithGuidePath(benchmark::State& state) { RunGameplayFrames(state, true); }
BENCHMARK(BM_GameplayFrameWithGuidePath)->Iterations(600)->Unit(benchmark::kMicrosecond);

// A frame of the level-complete screen while its cash payout flies: the coins
// burst out, fly to the counter and land, each landing crediting its share.
// The frame that starts a run (its log lines) and the one that ends it are
// left out; a first run warms the tween pool. The headless audio backend adds
// a voice record when a clink starts, the one allocation these frames make.
void BM_CashPayoutFrame(benchmark::State& state) {
  HeadlessLevel level("cash");
  if (!level.Begin(state)) return;
  GameManager* gm = GameManager::Instance.Get();
  UiManager* ui = gm ? gm->uiManager.Get() : nullptr;
  auto* payout = ui ? dynamic_cast<CashCollectionControll*>(ui->levelComplete.CashCollectionControll.Get()) : nullptr;
  if (!payout) {
    state.SkipWithError("no complete screen payout");
    return;
  }
  gm->ButtonsClicked("LevelDescriptionPlay");
  gm->StartRoutine(gm->LevelComplete(0));
  level.Frames(180);  // the first payout, start to end
  payout->GetObject().SetActive(true);
  level.Frames(1);
  level.Measure(state);
  state.counters["landed"] = payout->index2;
}
// 100 frames: the burst, the flights and the first landings, before the last coin lands.
BENCHMARK(BM_CashPayoutFrame)->Iterations(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
