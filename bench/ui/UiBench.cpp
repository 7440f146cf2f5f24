// UI layout, hit testing and a whole input-to-layout frame on a HUD-sized
// tree, with heap allocations per iteration counted (a steady frame should make none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// Counting replacements of the global allocator. GCC cannot see that these
// operator new and delete pair up through malloc and free, and warns wrongly.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace jp {
namespace {

// A gameplay HUD: a joystick, `buttons` buttons with an icon and a label each, and a full-screen hidden panel.
struct Hud {
  explicit Hud(int buttons) {
    world.time.SetFixedDelta(1.0f / 60.0f);
    ui.Install(world, input, screen);
    Object& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    Object& pad = Element(canvas, "Pad", {260, 260}, {360, 360});
    pad.AddComponent<Image>();
    pad.AddComponent<Joystick>();
    for (int i = 0; i < buttons; ++i) {
      Object& b = Element(canvas, "Button", {700.0f + 120.0f * float(i % 10), 150.0f + 120.0f * float(i / 10)}, {100, 100});
      b.AddComponent<Image>().cornerRadius = 50;
      b.AddComponent<Button>();
      Element(b, "Icon", {50, 60}, {60, 60}).AddComponent<Image>().raycastTarget = false;
      Element(b, "Label", {50, 20}, {100, 30}).AddComponent<Text>().text = "<b>Jump</b>";
    }
    Object& panel = Element(canvas, "Panel", {960, 540}, {1920, 1080});
    panel.AddComponent<Image>();
    panel.SetActive(false);
    world.RunFrame(1.0f / 60.0f);
  }
  Object& Element(Object& parent, const char* name, glm::vec2 at, glm::vec2 size) {
    Object& o = world.CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetAnchoredPosition(at);
    rt.SetSizeDelta(size);
    return o;
  }
  World world;
  ScreenSize screen{1280, 720};
  Input input;
  UiSystem ui;
};

void Report(benchmark::State& state, long before) {
  state.counters["allocs/iter"] =
      benchmark::Counter(double(gAllocations.load() - before) / double(state.iterations()));
}

void BM_Layout(benchmark::State& state) {
  Hud hud(static_cast<int>(state.range(0)));
  hud.ui.UpdateLayout(hud.world);
  const long before = gAllocations.load();
  for (auto _ : state) hud.ui.UpdateLayout(hud.world);
  Report(state, before);
  state.counters["elements"] = double(1 + 3 * state.range(0) + 1);
}
BENCHMARK(BM_Layout)->Arg(12)->Arg(60);

void BM_HitTest(benchmark::State& state) {
  Hud hud(static_cast<int>(state.range(0)));
  const long before = gAllocations.load();
  float x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(hud.ui.ElementAt({x, 200}));
    x = x > 1280 ? 0 : x + 7;
  }
  Report(state, before);
}
BENCHMARK(BM_HitTest)->Arg(12)->Arg(60);

// One frame with a joystick drag and a button tap routed, then the layout.
void BM_FrameWithPresses(benchmark::State& state) {
  Hud hud(static_cast<int>(state.range(0)));
  const glm::vec2 button = glm::vec2(700, 150) * (2.0f / 3.0f);
  hud.input.QueuePointer(1, PointerPhase::Press, {173, 173});
  hud.world.RunFrame(1.0f / 60.0f);
  float dx = 0;
  for (int warm = 0; warm < 3; ++warm) hud.world.RunFrame(1.0f / 60.0f);
  const long before = gAllocations.load();
  for (auto _ : state) {
    dx = dx > 80 ? -80 : dx + 3;
    hud.input.QueuePointer(1, PointerPhase::Move, {173 + dx, 173});
    hud.input.QueuePointer(0, PointerPhase::Press, button);
    hud.input.QueuePointer(0, PointerPhase::Release, button);
    hud.world.RunFrame(1.0f / 60.0f);
  }
  Report(state, before);
}
BENCHMARK(BM_FrameWithPresses)->Arg(12)->Arg(60);

}  // namespace
}  // namespace jp

BENCHMARK_MAIN();
