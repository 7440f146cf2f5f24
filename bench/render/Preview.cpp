// A developer tool: renders the sandbox scene offscreen and writes a PNG, to look
// at the art without a display.  render_preview OUT.png [width height frames preset]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/render/SandboxScene.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "preview.png";
  const int w = argc > 2 ? std::atoi(argv[2]) : 1280, h = argc > 3 ? std::atoi(argv[3]) : 720;
  const int frames = argc > 4 ? std::atoi(argv[4]) : 10;
  jp::OffscreenContext gl;
  std::string error;
  if (!gl.Create(w, h, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  jp::World world;
  world.time.SetFixedDelta(1.0f / 30);
  jp::Quality quality;
  if (argc > 5) quality.SetQualityLevel(std::atoi(argv[5]));
  world.SetService<jp::Quality>(&quality);
  jp::Renderer renderer;
  if (!renderer.Init(w, h, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  world.AddSystem(&renderer);
  jp::bench::BuildSandbox(world);
  for (int i = 0; i < frames; ++i) {
    world.RunFrame(1.0f / 30);
    gl.Swap();
  }
  for (const auto& line : world.log.Lines()) std::printf("log: %s\n", line.text.c_str());
  std::printf("draw calls %d, triangles %d, instances %d\n", renderer.Stats().drawCalls, renderer.Stats().triangles,
              renderer.Stats().instances);
  if (!renderer.SaveScreenshot(out, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  renderer.Shutdown();
  return 0;
}
