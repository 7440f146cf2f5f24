// The gameplay frame as shipped and with ten times the content (animals, coins,
// trees), side by side so that growth shows: median and p99 over 3,600 headless
// frames (a minute of play) while the lion walks, how many of them took over
// 1 ms, and heap allocations per steady frame. Also the
// time from a cold start to the first gameplay frame and the time a Restart
// takes (the reload frame and the first frame of the new level).
// With JP_BENCH_SITES=1 the gameplay frames also list where their allocations come from.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "bench/support/CountingAllocator.h"
#include "bench/support/CountingBullet.h"
#include "bench/support/AllocationSites.h"
#include "bench/support/LevelOptions.h"
#include "engine/animal/AnimalController.h"
#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "engine/input/Input.h"
#include "game/missions/Cash.h"
#include "game/play/GameManager.h"
#include "game/progress/PlayerPrefsManager.h"

namespace {

using namespace jp;
using Clock = std::chrono::steady_clock;

constexpr float kDelta = 1.0f / 60.0f;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// A store of its own, removed when done.
class BenchDir {
 public:
  explicit BenchDir(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / ("jp-bench-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
  }
  ~BenchDir() { std::filesystem::remove_all(path_); }
  std::string String() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

std::unique_ptr<App> StartLevel(const BenchDir& dir) {
  auto app = std::make_unique<App>(jp::bench::LevelOptions(dir.String()));
  if (!app->Init()) return nullptr;
  return app;
}

bool IsTree(const Object& o) {
  return o.name.find("Tree") != std::string::npos || o.name.find("Baobab") != std::string::npos;
}
bool IsCoin(const Object& o) { return o.GetComponent<Cash>() != nullptr; }
bool IsAnimal(const Object& o) {
  return o.GetComponent<Animator>() != nullptr || o.GetComponent<AnimalController>() != nullptr;
}

// Adds `extra` copies of every tree, coin and pride animal of the level, scattered
// round the originals, and `extra` walking animals like the player's for each
// animal the player steers. Runs before the level's first frame, so the
// navigation mesh is built over the extra trees too.
void ScaleContent(World& world, int extra) {
  GameManager* gm = GameManager::Instance.Get();
  Object* level = gm ? gm->CurrentInstantiatedLevel.Get() : nullptr;
  const int index = PlayerPrefsManager::CurrentLevel;
  const jp::LevelManager* data =
      gm && index >= 0 && index < static_cast<int>(gm->LevelManager.size()) ? gm->LevelManager[index].get() : nullptr;
  if (!level || !data || !data->levelPreb) return;
  Random scatter(7);
  for (int copy = 0; copy < extra; ++copy) {
    std::string error;
    std::unique_ptr<Object> built = data->levelPreb->Build(world, error);
    if (!built) return;
    std::vector<Object*> picked;
    for (std::size_t i = 0; i < built->ChildCount(); ++i)
      if (Object* c = built->Child(i); IsTree(*c) || IsCoin(*c) || IsAnimal(*c)) picked.push_back(c);
    for (Object* c : picked) {
      const glm::vec3 p = c->LocalPosition();
      const float angle = scatter.Range(0.0f, 6.2831853f), reach = scatter.Range(3.0f, 12.0f);
      c->SetParent(level);
      c->SetLocalPosition({p.x + reach * std::cos(angle), p.y, p.z + reach * std::sin(angle)});
    }
  }
  // Walkers: copies of the pride's walking animal, steered in slow circles.
  const std::string walker = "templates/animals/lioness.json";
  std::string error;
  if (auto* content = dynamic_cast<Content*>(world.GetSceneSource())) {
    if (TemplateRef tmpl = content->LoadTemplate(walker, error)) {
      for (int i = 0; i < extra; ++i) {
        const float a = static_cast<float>(i) * 0.7f;
        Object* o = world.Instantiate(*tmpl, {8 * std::cos(a), 1, 8 * std::sin(a)}, glm::quat(1, 0, 0, 0));
        if (AnimalController* ac = o ? o->GetComponent<AnimalController>() : nullptr)
          ac->SetMove({std::cos(a), std::sin(a)});
      }
    }
  }
}

// A minute of frames while the lion walks; median and p99 frame time, frames over 1 ms, allocations per frame.
void RunFrames(benchmark::State& state, int extra) {
  BenchDir dir(extra ? "scaled" : "shipped");
  std::unique_ptr<App> app = StartLevel(dir);
  if (!app) {
    state.SkipWithError("the game did not start");
    return;
  }
  World& world = app->GetWorld();
  ScaleContent(world, extra);
  for (int i = 0; i < 5; ++i) world.RunFrame(kDelta);
  if (GameManager* gm = GameManager::Instance.Get()) gm->ButtonsClicked("LevelDescriptionPlay");
  if (Input* input = world.GetService<Input>()) input->QueueKey("W", true);
  for (int i = 0; i < 120; ++i) world.RunFrame(kDelta);

  constexpr int kFrames = 3600;
  std::vector<double> times;
  times.reserve(kFrames);
  long long allocations = 0, physicsAllocations = 0;
  const bool sites = std::getenv("JP_BENCH_SITES") != nullptr;
  if (sites) jp::bench::AllocationSites::Warm();
  for (auto _ : state) {
    times.clear();
    const long long before = jp::bench::Allocations();
    const long long physicsBefore = jp::bench::PhysicsAllocations();
    for (int i = 0; i < kFrames; ++i) {
      if (sites) jp::bench::AllocationSites::StartFrame();
      const auto t0 = Clock::now();
      world.RunFrame(kDelta);
      times.push_back(Micros(Clock::now() - t0));
      if (sites) jp::bench::AllocationSites::EndFrame(true);
    }
    allocations = jp::bench::Allocations() - before;
    physicsAllocations = jp::bench::PhysicsAllocations() - physicsBefore;
  }
  std::sort(times.begin(), times.end());
  state.counters["median_us"] = times[times.size() / 2];
  state.counters["p99_us"] = times[times.size() * 99 / 100];
  state.counters["over_1ms"] = static_cast<double>(times.end() - std::upper_bound(times.begin(), times.end(), 1000.0));
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / kFrames;
  state.counters["physics_lib_allocs_per_frame"] = static_cast<double>(physicsAllocations) / kFrames;
  if (sites) jp::bench::AllocationSites::Print(20, extra ? "allocations, tenfold content" : "allocations, shipped content");
  int objects = 0;
  world.ForEachObject([&](Object&) { ++objects; });
  state.counters["objects"] = objects;
  app->Shutdown();
}
void BM_GameplayFrameShipped(benchmark::State& state) { RunFrames(state, 0); }
BENCHMARK(BM_GameplayFrameShipped)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_GameplayFrameTenfold(benchmark::State& state) { RunFrames(state, 9); }
BENCHMARK(BM_GameplayFrameTenfold)->Iterations(1)->Unit(benchmark::kMillisecond);

// From constructing the app to the end of the first gameplay frame (scene load,
// level instantiation, first runs: the navigation mesh and the race board).
void BM_StartToFirstGameplayFrame(benchmark::State& state) {
  std::vector<double> times;
  for (auto _ : state) {
    BenchDir dir("start");
    const auto t0 = Clock::now();
    std::unique_ptr<App> app = StartLevel(dir);
    if (!app) {
      state.SkipWithError("the game did not start");
      return;
    }
    app->GetWorld().RunFrame(kDelta);
    times.push_back(Micros(Clock::now() - t0) / 1000);
    app->Shutdown();
  }
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times[times.size() / 2];
}
BENCHMARK(BM_StartToFirstGameplayFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

// "Restart" during play: the frame that reloads the scene plus the new level's first frame.
void BM_Restart(benchmark::State& state) {
  BenchDir dir("restart");
  std::unique_ptr<App> app = StartLevel(dir);
  if (!app) {
    state.SkipWithError("the game did not start");
    return;
  }
  World& world = app->GetWorld();
  for (int i = 0; i < 30; ++i) world.RunFrame(kDelta);
  std::vector<double> times;
  for (auto _ : state) {
    GameManager* gm = GameManager::Instance.Get();
    if (!gm) {
      state.SkipWithError("no game manager after a restart");
      break;
    }
    gm->ButtonsClicked("Restart");
    const auto t0 = Clock::now();
    world.RunFrame(kDelta);
    world.RunFrame(kDelta);
    times.push_back(Micros(Clock::now() - t0) / 1000);
    state.PauseTiming();
    for (int i = 0; i < 10; ++i) world.RunFrame(kDelta);
    state.ResumeTiming();
  }
  if (!times.empty()) {
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["max_ms"] = times.back();
  }
  app->Shutdown();
}
BENCHMARK(BM_Restart)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
