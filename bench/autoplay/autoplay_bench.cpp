// The whole story at full speed, headless, played by the autoplay bot: the
// simulation time of a frame (median, p99, max) and its heap allocations, for
// each level and for the screens between them. The frame budget is 0.33 ms of
// simulation on one core, and a steady frame allocates nothing.
//
//   ./build/bench/autoplay/bench_autoplay [--seed N]
#include "bench/support/CountingAllocator.h"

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

struct Samples {
  std::vector<double> micros;     // simulation time of each frame
  std::vector<long long> allocs;  // heap allocations of each frame
};

// Times each frame's simulation; the bot and the input sources run outside it.
class Probe : public jp::FrameProbe {
 public:
  void BeforeSimulation() override {
    allocsBefore_ = jp::bench::Allocations();
    start_ = std::chrono::steady_clock::now();
  }
  void AfterSimulation(const jp::World&) override {
    const auto end = std::chrono::steady_clock::now();
    const long long allocs = jp::bench::Allocations() - allocsBefore_;
    // The level being played, or -1 for the start-up, the menu and the loading screen.
    const int key = jp::GameManager::Instance ? jp::PlayerPrefsManager::CurrentLevel : -1;
    Samples& s = samples[key];
    s.micros.push_back(std::chrono::duration<double, std::micro>(end - start_).count());
    s.allocs.push_back(allocs);
  }
  std::map<int, Samples> samples;

 private:
  long long allocsBefore_ = 0;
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
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--seed") o.seed = std::strtoull(argv[i + 1], nullptr, 10);
  const auto dir = std::filesystem::temp_directory_path() / ("jp-bench-autoplay-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  o.dataDir = dir.string();

  Probe probe;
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
  std::printf("%-8s %8s %11s %11s %11s %13s %12s\n", "level", "frames", "median ms", "p99 ms", "max ms",
              "allocs/frame", "allocating");
  for (const auto& [key, s] : probe.samples) {
    long long allocs = 0;
    std::size_t allocating = 0;
    for (long long a : s.allocs) {
      allocs += a;
      allocating += a > 0;
    }
    const std::string name = key < 0 ? "screens" : std::to_string(key);
    std::printf("%-8s %8zu %11.3f %11.3f %11.3f %13.1f %11.1f%%\n", name.c_str(), s.micros.size(),
                Quantile(s.micros, 0.5) / 1000, Quantile(s.micros, 0.99) / 1000,
                *std::max_element(s.micros.begin(), s.micros.end()) / 1000,
                static_cast<double>(allocs) / static_cast<double>(s.allocs.size()),
                100.0 * static_cast<double>(allocating) / static_cast<double>(s.allocs.size()));
  }
  return code;
}
