// A developer tool: renders the sandbox scene offscreen and writes a PNG, to look
// at the art without a display.  render_preview OUT.png [width height frames preset]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Object.h"

#include "bench/render/SandboxScene.h"
#include "engine/content/Content.h"
#include "engine/input/Input.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#ifdef JP_PREVIEW_WHOLE_SCENES
#include "engine/anim/AnimTypes.h"
#include "engine/animal/AnimalTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/tween/TweenTypes.h"
#endif
#include "engine/render/Camera.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "engine/render/Textures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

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
  jp::ComponentRegistry registry;
  jp::RegisterUiTypes(registry);
  jp::RegisterRenderTypes(registry);
#ifdef JP_PREVIEW_WHOLE_SCENES
  jp::RegisterPhysicsTypes(registry);
  jp::RegisterAnimTypes(registry);
  jp::RegisterAnimalTypes(registry);
  jp::RegisterTweenTypes(registry);
#endif
  if (const char* sceneFile = std::getenv("JP_PREVIEW_SCENE")) {
    // A scene file from content/, as built (its physics and animation stand still).
    jp::Content sceneContent(JP_SOURCE_DIR "/content", registry);
    std::vector<std::unique_ptr<jp::Object>> roots;
    if (!sceneContent.BuildSceneFile(sceneFile, world, roots, error)) std::fprintf(stderr, "%s\n", error.c_str());
    for (auto& root : roots) world.Attach(std::move(root));
  } else {
    jp::bench::BuildSandbox(world);
  }
  jp::Content content(JP_SOURCE_DIR "/content", registry);
  if (std::getenv("JP_PREVIEW_TEXTURES")) {
    // A contact sheet of every generated texture, for judging the art.
    jp::Object& canvas = world.CreateObject("Sheet");
    canvas.AddComponent<jp::RectTransform>();
    canvas.AddComponent<jp::Canvas>().scaleMode = jp::CanvasScale::PixelSize;
    int i = 0;
    for (const std::string& name : jp::TextureNames()) {
      jp::Object& cell = world.CreateObject(name, &canvas);
      auto& rect = cell.AddComponent<jp::RectTransform>();
      rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
      rect.anchoredPosition = {20.0f + static_cast<float>(i % 9) * 140, -20.0f - static_cast<float>(i / 9) * 170};
      rect.sizeDelta = {120, 120};
      auto& img = cell.AddComponent<jp::Image>();
      img.sprite = name;
      img.color = name.rfind("icon_", 0) == 0 ? glm::vec4(0.25f, 0.16f, 0.08f, 1) : glm::vec4(1);
      jp::Object& label = world.CreateObject("Label", &cell);
      auto& lr = label.AddComponent<jp::RectTransform>();
      lr.anchorMin = {0, 0};
      lr.anchorMax = {1, 0};
      lr.pivot = {0.5f, 1};
      lr.sizeDelta = {20, 30};
      auto& text = label.AddComponent<jp::Text>();
      text.text = name;
      text.fontSize = 16;
      text.alignment = jp::TextAlignment::UpperCenter;
      text.color = {0.1f, 0.1f, 0.1f, 1};
      ++i;
    }
  }
  if (const char* models = std::getenv("JP_PREVIEW_MODELS")) {
    // Models in a row in front of a close camera: "dir/content|a.json,b.json".
    std::string spec = models;
    const auto bar = spec.find('|');
    jp::Content modelContent(spec.substr(0, bar), registry);
    std::string list = spec.substr(bar + 1);
    float x = 0;
    std::vector<std::string> files;
    for (std::size_t start = 0; start <= list.size();) {
      auto comma = list.find(',', start);
      if (comma == std::string::npos) comma = list.size();
      files.push_back(list.substr(start, comma - start));
      start = comma + 1;
    }
    x = -1.6f * static_cast<float>(files.size() - 1) / 2;
    for (const auto& file : files) {
      if (auto model = modelContent.LoadTemplate(file, error)) {
        world.Instantiate(*model, {x, 0, 2}, jp::EulerToQuat({0, 150, 0}));
      } else {
        std::fprintf(stderr, "%s\n", error.c_str());
      }
      x += 1.6f;
    }
    if (jp::Object* cam = world.FindObject("Main Camera")) {
      cam->SetPosition({0, 1.6f, -3.2f});
      cam->SetEulerAngles({12, 0, 0});
    }
  }
  if (const char* cam = std::getenv("JP_PREVIEW_CAM")) {  // "x,y,z,pitch,yaw"
    float v[5] = {0, 0, 0, 0, 0};
    std::sscanf(cam, "%f,%f,%f,%f,%f", &v[0], &v[1], &v[2], &v[3], &v[4]);
    if (jp::Camera* camera = jp::FindActiveCamera(world)) {
      jp::Object* o = &camera->GetObject();
      // A follow rig would put it back; a preview wants it still.
      if (jp::Object* rig = world.FindObject("CameraRig")) rig->SetActive(false);
      o->SetPosition({v[0], v[1], v[2]});
      o->SetEulerAngles({v[3], v[4], 0});
    }
  }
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
