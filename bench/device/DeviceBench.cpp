// Device queries the game makes often: reachability every frame (the ad-break
// countdown), the clock at start-up and quit, link checks per click.
#include <benchmark/benchmark.h>

#include "bench/support/CountingAllocator.h"
#include "engine/device/Clock.h"
#include "engine/device/Reachability.h"
#include "engine/device/UrlOpener.h"

namespace {

using namespace jp;

void BM_ReachabilityCached(benchmark::State& state) {
  Reachability reach;
  reach.Current();
  const long long before = bench::Allocations();
  for (auto _ : state) benchmark::DoNotOptimize(reach.Current());
  state.counters["allocs/iter"] = double(bench::Allocations() - before) / double(state.iterations());
}
BENCHMARK(BM_ReachabilityCached);

// What a cache miss costs (once every two seconds at most).
void BM_ReachabilityProbe(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Reachability::ProbeInterfaces());
}
BENCHMARK(BM_ReachabilityProbe);

void BM_LocalNowTicks(benchmark::State& state) {
  const Clock clock;
  for (auto _ : state) benchmark::DoNotOptimize(clock.LocalNowTicks());
}
BENCHMARK(BM_LocalNowTicks);

void BM_UrlCheck(benchmark::State& state) {
  const std::string url = "https://play.example.com/store/apps/details?id=com.example.pride";
  for (auto _ : state) benchmark::DoNotOptimize(UrlRefusal(url).empty());
}
BENCHMARK(BM_UrlCheck);

}  // namespace

BENCHMARK_MAIN();
