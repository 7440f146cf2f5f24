// The whole story at full speed, headless, played by the autoplay bot: the
// simulation time of a frame (median, p99, max) and its heap allocations, for
// each level and for the screens between them. The frame budget is 0.33 ms of
// simulation on one core, and a steady frame allocates nothing: "steady" leaves
// out the first second of each stay in a level or on the screens between them
// (its load and first runs), the frames that read a scene file or load a level
// and the second after them, and the first second of a cut scene (it builds its
// story text and camera path when it starts).
//
//   ./build/bench/autoplay/bench_autoplay [--seed N] [--sites]
//
// "steady allocs" counts our heap allocations (operator new); "physics lib" counts
// the physics library's own, which go round operator new.
// --sites lists the call stacks of both in steady level frames.
#include "bench/support/CountingAllocator.h"
#include "bench/support/CountingBullet.h"
#include "bench/support/AllocationSites.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/App.h"
#include "game/play/GameManager.h"
#include "game/progress/PlayerPrefsManager.h"

namespace {

constexpr int kSettleFrames = 60;  // a second at 60 frames per second

struct Samples {
  std::vector<double> micros;     // simulation time of each frame
  std::vector<long long> allocs;  // heap allocations of each frame
  long long steadyFrames = 0;
  long long steadyAllocs = 0;
  long long steadyPhysicsAllocs = 0;  // the physics library's, apart
};

// The level being played, or -1 for the start-up, the menu and the loading screen.
int CurrentKey() { return jp::GameManager::Instance ? jp::PlayerPrefsManager::CurrentLevel : -1; }

// Whether one of the level's cut scenes is showing.
bool CutSceneShowing() {
  const jp::GameManager* gm = jp::GameManager::Instance.Get();
  return gm && gm->CutSceneShowing();
}

// Changes when a scene or a level is loaded (a Restart too).
std::pair<const void*, const void*> CurrentStay(const jp::World& world) {
  const jp::Object* level = jp::GameManager::Instance ? jp::GameManager::Instance->CurrentInstantiatedLevel.Get() : nullptr;
  return {world.ActiveScene(), level};
}

// Times each frame's simulation; the bot and the input sources run outside it.
class Probe : public jp::FrameProbe {
 public:
  explicit Probe(bool sites) : sites_(sites) {}
  void BeforeSimulation() override {
    const int key = CurrentKey();
    framesInKey_ = key == lastKey_ ? framesInKey_ + 1 : 0;
    lastKey_ = key;
    steady_ = framesInKey_ >= kSettleFrames;
    if (sites_ && steady_) jp::bench::AllocationSites::StartFrame();
    allocsBefore_ = jp::bench::Allocations();
    physicsBefore_ = jp::bench::PhysicsAllocations();
    start_ = std::chrono::steady_clock::now();
  }
  void AfterSimulation(const jp::World& world) override {
    const auto end = std::chrono::steady_clock::now();
    const long long allocs = jp::bench::Allocations() - allocsBefore_;
    const long long physicsAllocs = jp::bench::PhysicsAllocations() - physicsBefore_;
    const auto stay = CurrentStay(world);
    const bool cutScene = CutSceneShowing();
    const std::uint64_t reads = world.ScenesRead();
    // This frame read a scene, loaded something or started a cut scene.
    if (stay != lastStay_ || reads != lastReads_ || (cutScene && !cutScene_)) {
      lastStay_ = stay;
      lastReads_ = reads;
      framesInKey_ = 0;
      steady_ = false;
    }
    cutScene_ = cutScene;
    if (sites_) jp::bench::AllocationSites::EndFrame(steady_);
    Samples& s = samples[lastKey_];
    s.micros.push_back(std::chrono::duration<double, std::micro>(end - start_).count());
    s.allocs.push_back(allocs);
    if (steady_) {
      ++s.steadyFrames;
      s.steadyAllocs += allocs;
      s.steadyPhysicsAllocs += physicsAllocs;
    }
  }
  std::map<int, Samples> samples;

 private:
  bool sites_ = false;
  int lastKey_ = -2;
  int framesInKey_ = 0;
  std::pair<const void*, const void*> lastStay_{nullptr, nullptr};
  std::uint64_t lastReads_ = 0;
  bool steady_ = false;
  bool cutScene_ = false;
  long long allocsBefore_ = 0;
  long long physicsBefore_ = 0;
  std::chrono::steady_clock::time_point start_;
};

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv) {
  jp::AppOptions o;
  o.headless = true;
  o.quiet = true;
  o.autoplay = true;
  bool sites = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seed" && i + 1 < argc) o.seed = std::strtoull(argv[++i], nullptr, 10);
    else if (arg == "--sites") sites = true;
  }
  if (sites) jp::bench::AllocationSites::Warm();
  const auto dir = std::filesystem::temp_directory_path() / ("jp-bench-autoplay-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  o.dataDir = dir.string();

  Probe probe(sites);
  int code = 0;
  const auto wallStart = std::chrono::steady_clock::now();
  {
    jp::App app(o);
    if (!app.Init()) return app.Shutdown();
    app.SetFrameProbe(&probe);
    app.Run();
    code = app.Shutdown();  // prints the bot's table
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::filesystem::remove_all(dir);

  std::size_t frames = 0;
  for (const auto& [key, s] : probe.samples) frames += s.micros.size();
  std::printf("\nthe whole story, headless: %zu frames in %.2f s of wall time\n", frames, wall);
  std::printf("%-8s %8s %11s %11s %11s %9s %13s %12s %14s %12s\n", "level", "frames", "median ms", "p99 ms", "max ms",
              "over 1ms", "allocs/frame", "allocating", "steady allocs", "physics lib");
  for (const auto& [key, s] : probe.samples) {
    long long allocs = 0;
    std::size_t allocating = 0;
    for (long long a : s.allocs) {
      allocs += a;
      allocating += a > 0;
    }
    const std::string name = key < 0 ? "screens" : std::to_string(key);
    const double steady =
        s.steadyFrames ? static_cast<double>(s.steadyAllocs) / static_cast<double>(s.steadyFrames) : 0.0;
    const double steadyPhysics =
        s.steadyFrames ? static_cast<double>(s.steadyPhysicsAllocs) / static_cast<double>(s.steadyFrames) : 0.0;
    const auto over1ms = std::count_if(s.micros.begin(), s.micros.end(), [](double us) { return us > 1000; });
    std::printf("%-8s %8zu %11.3f %11.3f %11.3f %9td %13.3f %11.1f%% %14.3f %12.3f\n", name.c_str(), s.micros.size(),
                Quantile(s.micros, 0.5) / 1000, Quantile(s.micros, 0.99) / 1000,
                *std::max_element(s.micros.begin(), s.micros.end()) / 1000, over1ms,
                static_cast<double>(allocs) / static_cast<double>(s.allocs.size()),
                100.0 * static_cast<double>(allocating) / static_cast<double>(s.allocs.size()), steady, steadyPhysics);
  }
  if (sites) jp::bench::AllocationSites::Print(40, "allocations in steady level frames");
  return code;
}
