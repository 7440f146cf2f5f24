// A developer tool: renders the sandbox scene offscreen and writes a PNG, to look
// at the art without a display.  render_preview OUT.png [width height frames preset]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/render/SandboxScene.h"
#include "engine/content/Content.h"
#include "engine/input/Input.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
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
  jp::ScreenSize screen{w, h};
  world.SetService<jp::ScreenSize>(&screen);
  jp::UiSystem ui;
  world.SetService<jp::UiSystem>(&ui);
  world.AddSystem(&ui);
  jp::bench::BuildSandbox(world);
  jp::ComponentRegistry registry;
  jp::RegisterUiTypes(registry);
  jp::RegisterRenderTypes(registry);
  jp::Content content(JP_SOURCE_DIR "/content", registry);
  const char* hud = std::getenv("JP_PREVIEW_TEMPLATE");
  auto tmpl = content.LoadTemplate(hud ? hud : "templates/ui/hud_sandbox.json", error);
  if (tmpl) world.Instantiate(*tmpl);
  else std::fprintf(stderr, "%s\n", error.c_str());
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
