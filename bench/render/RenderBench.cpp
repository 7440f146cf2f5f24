// Frame cost on this machine's renderer (Mesa llvmpipe, offscreen, 1280x720):
// an empty frame (clear and swap) against the sandbox level with its HUD on each
// quality preset, with draw calls, triangles and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdio>
#include <string>

#include "bench/render/SandboxScene.h"
#include "bench/support/CountingAllocator.h"
#include "engine/content/Content.h"
#include "engine/input/Input.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Textures.h"
#include "game/art/GameTextures.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace {

// Measures frame time with Google Benchmark on one offscreen GL context that main creates and the
// benchmarks share through a global pointer. A bare clear and swap gives the floor, drawing the
// named textures is timed by itself, and a complete sandbox world is built afresh for a run at a
// given preset. The frame loops end in glFinish, so the time includes the rendering and not just
// the queuing of commands.
constexpr int kWidth = 1280, kHeight = 720;
// Borrowed from main, which sets it before the benchmarks run; null until then.
jp::OffscreenContext* gContext = nullptr;

void BM_EmptyFrame(benchmark::State& state) {
  for (auto _ : state) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.5f, 0.7f, 0.9f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gContext->Swap();
    glFinish();
  }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

// Drawing every named texture on the calling thread: what a start pays when the
// textures are not prepared ahead.
void BM_DrawEveryTexture(benchmark::State& state) {
  jp::TextureLibrary textures;
  jp::AddGameTextures(textures);
  for (auto _ : state)
    for (const std::string& name : textures.Names()) {
      // A fresh image for each texture, so the cost of its pixel storage is part of the measured
      // time.
      jp::TextureImage image;
      textures.Draw(name, image);
      benchmark::DoNotOptimize(image.rgba.data());
    }
}
BENCHMARK(BM_DrawEveryTexture)->Unit(benchmark::kMillisecond);

// The renderer takes its reference to `textures` at construction, so the library must stay
// declared above it. The destructor body shuts the renderer down before the members go, while
// main's context still exists.
struct Sandbox {
  explicit Sandbox(int preset) {
    jp::AddGameTextures(textures);
    world.time.SetFixedDelta(1.0f / 30);
    // Chosen before the renderer starts, so Init and the warm-up frames already run at the
    // measured preset.
    quality.SetQualityLevel(preset);
    world.SetService<jp::Quality>(&quality);
    world.SetService<jp::ScreenSize>(&screen);
    world.SetService<jp::UiSystem>(&ui);
    world.AddSystem(&ui);
    std::string error;
    if (!renderer.Init(kWidth, kHeight, &error)) std::fprintf(stderr, "%s\n", error.c_str());
    world.AddSystem(&renderer);
    // Endless effects keep the load the same however many iterations are run; bursts that ended
    // midway would make later frames cheaper.
    parts = jp::bench::BuildSandbox(world, {.trees = 90, .rocks = 60, .bushes = 80, .effects = true, .endlessEffects = true});
    jp::RegisterUiTypes(registry, textures);
    jp::RegisterRenderTypes(registry, textures);
    jp::Content content(JP_SOURCE_DIR "/content", registry);
    if (auto hud = content.LoadTemplate("templates/ui/hud_sandbox.json", error)) world.Instantiate(*hud);
    else std::fprintf(stderr, "%s\n", error.c_str());
  }
  ~Sandbox() { renderer.Shutdown(); }
  jp::World world;
  jp::Quality quality;
  jp::ScreenSize screen{kWidth, kHeight};
  jp::UiSystem ui;
  jp::TextureLibrary textures;  // the game's, added first thing: the renderer keeps only the reference
  jp::Renderer renderer{textures};
  jp::ComponentRegistry registry;
  int parts = 0;
};

void BM_SandboxFrame(benchmark::State& state) {
  Sandbox s(static_cast<int>(state.range(0)));
  for (int i = 0; i < 5; ++i) s.world.RunFrame(1.0f / 30);  // caches, atlas and buffers warm up
  glFinish();
  // Taken after the warm-up, so one-time allocations stay out of the average.
  const long long allocationsBefore = jp::bench::Allocations();
  for (auto _ : state) {
    s.world.RunFrame(1.0f / 30);
    gContext->Swap();
    glFinish();
  }
  const auto frames = static_cast<double>(state.iterations());
  // Read once after the loop, so these are not divided by the iteration count as the allocations
  // are.
  state.counters["drawCalls"] = s.renderer.Stats().drawCalls;
  state.counters["triangles"] = s.renderer.Stats().triangles;
  state.counters["meshParts"] = s.parts;
  state.counters["allocsPerFrame"] = static_cast<double>(jp::bench::Allocations() - allocationsBefore) / frames;
  state.SetLabel(s.quality.Current().name);
}
// Runs presets 0, 1, 2 and 3, at least two seconds each.
BENCHMARK(BM_SandboxFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

// Written out in place of BENCHMARK_MAIN because the context has to exist before a benchmark
// issues GL calls.
int main(int argc, char** argv) {
  jp::OffscreenContext context;
  std::string error;
  if (!context.Create(kWidth, kHeight, error)) {
    std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    return 1;
  }
  gContext = &context;
  std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
