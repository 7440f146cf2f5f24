// A developer tool: renders the sandbox scene (or a scene file) offscreen and
// writes a PNG, to look at the art without a display. --help lists the options.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <optional>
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
#include "game/art/GameTextures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// Renders one still picture without a window: command-line options choose what is built into a
// world, the world runs for a number of frames, and the last one is saved as a PNG. The GL context
// must exist before the renderer starts, and the component types must be registered before content
// files are built. The sandbox or a scene file comes first; the texture sheet, the row of models,
// the camera placement and the HUD are then laid on top in that order, so a later step can
// override an earlier one.
struct PreviewOptions {
  std::string out = "preview.png";
  int width = 1280;
  int height = 720;
  int frames = 10;
  std::optional<int> preset;        // quality preset; the default preset when left out
  std::string scene;                // a scene file of content/ instead of the sandbox
  bool textures = false;            // a contact sheet of every generated texture on top
  std::string modelContent;         // content folder of --model files
  std::vector<std::string> models;  // templates shown in a row before a close camera
  std::vector<float> camera;        // x y z pitch yaw
  std::string hud = "templates/ui/hud_sandbox.json";
};

// False with the exit code in `code` when the run ends here (help, or a bad option).
bool ParsePreviewOptions(int argc, char** argv, PreviewOptions& o, int& code) {
  // The options bind straight to the fields of `o`, so the defaults shown by --help are the
  // struct's initial values and need changing only there.
  CLI::App cli{"Renders the sandbox scene (or a scene file) offscreen and writes a PNG."};
  cli.name("render_preview");
  cli.add_option("-o,--out", o.out, "the PNG to write")->capture_default_str();
  cli.add_option("--width", o.width, "image width in pixels")->check(CLI::Range(16, 8192))->capture_default_str();
  cli.add_option("--height", o.height, "image height in pixels")->check(CLI::Range(16, 8192))->capture_default_str();
  cli.add_option("--frames", o.frames, "frames to run before the picture")->check(CLI::Range(1, 100000))->capture_default_str();
  cli.add_option("--preset", o.preset, "quality preset index (0 is the lightest)")->check(CLI::NonNegativeNumber);
  cli.add_option("--scene", o.scene, "a scene file of content/ to build instead of the sandbox (it stands still)");
  cli.add_flag("--textures", o.textures, "lay a contact sheet of every generated texture over the picture");
  cli.add_option("--model-content", o.modelContent, "content folder that --model files are read from")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--model", o.models, "a template to show in a row before a close camera (repeatable)")
      ->needs("--model-content");
  cli.add_option("--camera", o.camera, "place the camera: X Y Z PITCH YAW")->expected(5);
  cli.add_option("--hud", o.hud, "UI template laid over the picture")->capture_default_str();
  try {
    // Help also leaves through the exception: exit() prints the text and gives 0 for --help, or an
    // error code for a bad option.
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    code = cli.exit(e);
    return false;
  }
  return true;
}

}  // namespace

// Returns 0 for a saved picture, 1 when the context, the renderer or the screenshot fails, and 2
// for a preset out of range. A scene, model or HUD that fails to load only prints its error, and
// the picture is still taken.
int main(int argc, char** argv) {
  PreviewOptions options;
  if (int code = 0; !ParsePreviewOptions(argc, argv, options, code)) return code;
  const std::string& out = options.out;
  const int w = options.width, h = options.height, frames = options.frames;
  // Declared ahead of the renderer so that it is destroyed after it; GL calls need a live context.
  jp::OffscreenContext gl;
  std::string error;
  if (!gl.Create(w, h, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  jp::World world;
  // The same 1/30 that RunFrame gets below, so the fixed step and the frame step match.
  world.time.SetFixedDelta(1.0f / 30);
  jp::Quality quality;
  if (options.preset) {
    // The parser only refuses negative numbers; the upper bound is known once Quality exists. With
    // 4 presets, 3 passes and 4 ends the run.
    if (*options.preset >= quality.PresetCount()) {
      std::fprintf(stderr, "--preset %d: the presets go from 0 to %d\n", *options.preset, quality.PresetCount() - 1);
      return 2;
    }
    quality.SetQualityLevel(*options.preset);
  }
  world.SetService<jp::Quality>(&quality);
  // The renderer holds a reference to this library, so it has to be declared first and outlive the
  // renderer.
  jp::TextureLibrary textures;
  jp::AddGameTextures(textures);
  jp::Renderer renderer(textures);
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
  // Both Content objects below, and the one for --model, build from this registry. A component
  // type has to be registered here before a file that uses it is loaded.
  jp::ComponentRegistry registry;
  jp::RegisterUiTypes(registry, textures);
  jp::RegisterRenderTypes(registry, textures);
#ifdef JP_PREVIEW_WHOLE_SCENES
  jp::RegisterPhysicsTypes(registry);
  jp::RegisterAnimTypes(registry);
  jp::RegisterAnimalTypes(registry);
  jp::RegisterTweenTypes(registry);
#endif
  if (!options.scene.empty()) {
    // A scene file from content/, as built (its physics and animation stand still).
    jp::Content sceneContent(JP_SOURCE_DIR "/content", registry);
    std::vector<std::unique_ptr<jp::Object>> roots;
    // A failure is only reported: whatever roots were built are still attached, and the run goes
    // on to the picture.
    if (!sceneContent.BuildSceneFile(options.scene, world, roots, error)) std::fprintf(stderr, "%s\n", error.c_str());
    for (auto& root : roots) world.Attach(std::move(root));
  } else {
    jp::bench::BuildSandbox(world);
  }
  jp::Content content(JP_SOURCE_DIR "/content", registry);
  if (options.textures) {
    // A contact sheet of every generated texture, for judging the art.
    jp::Object& canvas = world.CreateObject("Sheet");
    canvas.AddComponent<jp::RectTransform>();
    canvas.AddComponent<jp::Canvas>().scaleMode = jp::CanvasScale::PixelSize;
    int i = 0;
    for (const std::string& name : textures.Names()) {
      jp::Object& cell = world.CreateObject(name, &canvas);
      auto& rect = cell.AddComponent<jp::RectTransform>();
      // Anchor and pivot are both the top left corner, so x grows to the right and rows go down
      // with negative y.
      rect.SetAnchors({0, 1}, {0, 1});
      rect.SetPivot({0, 1});
      // Nine cells to a row. Texture 10 is in column 1, row 1, at x = 20 + 140 = 160 and y = -20 -
      // 170 = -190. The last column ends at 20 + 8 * 140 + 120 = 1260, inside the default width of
      // 1280.
      rect.SetAnchoredPosition({20.0f + static_cast<float>(i % 9) * 140, -20.0f - static_cast<float>(i / 9) * 170});
      rect.SetSizeDelta({120, 120});
      auto& img = cell.AddComponent<jp::Image>();
      img.sprite = name;
      // Only names that begin with "icon_" get the dark brown tint; white leaves the other
      // textures in their own colours.
      img.color = name.rfind("icon_", 0) == 0 ? glm::vec4(0.25f, 0.16f, 0.08f, 1) : glm::vec4(1);
      jp::Object& label = world.CreateObject("Label", &cell);
      auto& lr = label.AddComponent<jp::RectTransform>();
      lr.SetAnchors({0, 0}, {1, 0});
      // Hung by its top edge from the bottom of the cell, the name uses the 50 units left between
      // a 120 high cell and the next row at 170.
      lr.SetPivot({0.5f, 1});
      lr.SetSizeDelta({20, 30});
      auto& text = label.AddComponent<jp::Text>();
      text.text = name;
      text.fontSize = 16;
      text.alignment = jp::TextAlignment::UpperCenter;
      text.color = {0.1f, 0.1f, 0.1f, 1};
      ++i;
    }
  }
  if (!options.models.empty()) {
    jp::Content modelContent(options.modelContent, registry);
    const std::vector<std::string>& files = options.models;
    float x = 0;
    // Centres the row on x = 0: three files stand at -1.6, 0 and 1.6, and a single file at 0.
    x = -1.6f * static_cast<float>(files.size() - 1) / 2;
    for (const auto& file : files) {
      if (auto model = modelContent.LoadTemplate(file, error)) {
        world.Instantiate(*model, {x, 0, 2}, jp::EulerToQuat({0, 150, 0}));
      } else {
        std::fprintf(stderr, "%s\n", error.c_str());
      }
      // Moves on after a failed load too, so a missing model leaves a gap and the others keep
      // their places.
      x += 1.6f;
    }
    // Found by name: a scene file without an object called "Main Camera" keeps its own view.
    if (jp::Object* cam = world.FindObject("Main Camera")) {
      cam->SetPosition({0, 1.6f, -3.2f});
      cam->SetEulerAngles({12, 0, 0});
    }
  }
  // The parser accepts exactly five values, so the list is either empty or complete. This runs
  // after the close-up for --model and therefore wins over it.
  if (options.camera.size() == 5) {
    const std::vector<float>& v = options.camera;
    if (jp::Camera* camera = jp::FindActiveCamera(world)) {
      jp::Object* o = &camera->GetObject();
      // A follow rig would put it back; a preview wants it still.
      if (jp::Object* rig = world.FindObject("CameraRig")) rig->SetActive(false);
      o->SetPosition({v[0], v[1], v[2]});
      o->SetEulerAngles({v[3], v[4], 0});
    }
  }
  auto tmpl = content.LoadTemplate(options.hud, error);
  if (tmpl) world.Instantiate(*tmpl);
  else std::fprintf(stderr, "%s\n", error.c_str());
  // The default 10 frames advance the world by a third of a second; effects and layout that need
  // time get it through --frames.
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
  // Called while `gl` is still alive, since the context is only destroyed when main returns.
  renderer.Shutdown();
  return 0;
}
