// Tween update cost per tween per frame: our float and position tweens beside
// tweeny doing the same interpolation, a plain loop as the floor, and heap
// allocations counted over steady-state frames (the rule is zero).
#include <cstdint>  // tweeny's headers use the fixed-width types without including it

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/tween/Tweens.h"

namespace {

long long gAllocations = 0;  // every operator new in this program; single-threaded

}  // namespace

void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace jp;

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60;

class Values : public Component {
 public:
  std::vector<float> values = std::vector<float>(kTweens, 0.0f);
};

// Reports time per tween per frame ("per_tween", shown as e.g. 12.3n = 12.3 ns) and
// heap allocations per steady-state frame, counted over frames run outside the
// timed loop (the harness allocates a little around it).
template <class Frame>
void RunFrames(benchmark::State& state, int tweensPerFrame, Frame frame) {
  for (int i = 0; i < 30; ++i) frame();  // reach steady state: pools warm, first starts done
  for (auto _ : state) {
    frame();
    benchmark::ClobberMemory();
  }
  constexpr int kCountedFrames = 300;
  const long long before = gAllocations;
  for (int i = 0; i < kCountedFrames; ++i) frame();
  const long long allocations = gAllocations - before;  // before the counters map allocates
  state.counters["per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * tweensPerFrame,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / kCountedFrames;
}

// Durations differ per tween so that they do not all turn at once; yoyo loops keep them alive.
float DurationOf(int i) { return 0.5f + static_cast<float>(i % 100) * 0.01f; }

void BM_JpFloatField(benchmark::State& state) {
  World world;
  Tweens tweens(world, kTweens);
  Values& v = world.CreateObject("Owner").AddComponent<Values>();
  for (int i = 0; i < kTweens; ++i)
    tweens.Float(v, v.values[i], 1, DurationOf(i)).SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Yoyo);
  RunFrames(state, kTweens, [&] { tweens.Update(kFrame, kFrame); });
}
BENCHMARK(BM_JpFloatField);

void BM_JpFloatSetter(benchmark::State& state) {
  World world;
  Tweens tweens(world, kTweens);
  Values& v = world.CreateObject("Owner").AddComponent<Values>();
  for (int i = 0; i < kTweens; ++i) {
    float* slot = &v.values[i];
    tweens.Float(v, [slot] { return *slot; }, [slot](float x) { *slot = x; }, 1, DurationOf(i))
        .SetEase(Ease::OutQuad)
        .SetLoops(-1, LoopType::Yoyo);
  }
  RunFrames(state, kTweens, [&] { tweens.Update(kFrame, kFrame); });
}
BENCHMARK(BM_JpFloatSetter);

void BM_TweenyFloat(benchmark::State& state) {
  std::vector<float> values(kTweens, 0.0f);
  std::vector<tweeny::tween<float>> tws;
  tws.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i)
    tws.push_back(tweeny::from(0.0f)
                      .to(1.0f)
                      .during(static_cast<std::uint16_t>(DurationOf(i) * 1000))
                      .via(tweeny::easing::quadraticOut));
  RunFrames(state, kTweens, [&] {
    for (int i = 0; i < kTweens; ++i) {
      tweeny::tween<float>& t = tws[i];
      values[i] = t.step(static_cast<std::int32_t>(16));
      // The same endless back-and-forth as the yoyo loops above.
      if (t.progress() >= 1.0f) t.backward();
      else if (t.progress() <= 0.0f) t.forward();
    }
    benchmark::DoNotOptimize(values.data());
  });
}
BENCHMARK(BM_TweenyFloat);

// The floor: the same eased yoyo as a bare array loop.
void BM_PlainLoop(benchmark::State& state) {
  struct Item {
    float from, to, duration, elapsed;
  };
  std::vector<Item> items(kTweens);
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) items[i] = {0, 1, DurationOf(i), 0};
  RunFrames(state, kTweens, [&] {
    for (int i = 0; i < kTweens; ++i) {
      Item& it = items[i];
      it.elapsed += kFrame;
      const float cycle = it.elapsed / it.duration;
      const int k = static_cast<int>(cycle);
      float u = cycle - static_cast<float>(k);
      if (k & 1) u = 1 - u;
      values[i] = it.from + (it.to - it.from) * EaseAt(Ease::OutQuad, u);
    }
    benchmark::DoNotOptimize(values.data());
  });
}
BENCHMARK(BM_PlainLoop);

void BM_JpMoveObjects(benchmark::State& state) {
  World world;
  Tweens tweens(world, kTweens);
  for (int i = 0; i < kTweens; ++i) {
    Object& o = world.CreateObject("Coin");
    o.SetPosition({static_cast<float>(i), 0, 0});
    tweens.Move(o, {static_cast<float>(i), 5, 1}, DurationOf(i)).SetLoops(-1, LoopType::Yoyo);
  }
  RunFrames(state, kTweens, [&] { tweens.Update(kFrame, kFrame); });
}
BENCHMARK(BM_JpMoveObjects);

// Rows of a race board: every frame a fresh 0.2 s real-time tween per row, as the
// board lays itself out each frame; tweens are made and freed all the time.
void BM_JpNewTweensEveryFrame(benchmark::State& state) {
  constexpr int kRows = 100;
  World world;
  Tweens tweens(world);
  std::vector<Object*> rows;
  for (int i = 0; i < kRows; ++i) rows.push_back(&world.CreateObject("Row"));
  RunFrames(state, kRows, [&] {
    for (int i = 0; i < kRows; ++i) {
      Object& row = *rows[i];
      const glm::vec3 p = row.LocalPosition();
      tweens.LocalMove(row, {p.x, static_cast<float>(i) * -40, p.z}, 0.2f).SetRealTime();
    }
    tweens.Update(kFrame, kFrame);
  });
}
BENCHMARK(BM_JpNewTweensEveryFrame);

}  // namespace

BENCHMARK_MAIN();
