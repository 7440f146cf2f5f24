// A developer tool: renders the animals offscreen and writes a PNG, to look at
// the models, their poses and the sandbox without a display.
//   animal_preview poses OUT.png [TEMPLATE]        one animal in every state
//   animal_preview lineup OUT.png [STATE]          every animal template in one state
//   animal_preview scene OUT.png [FRAMES] [KEYS]   the sandbox scene after FRAMES frames (30 per second)
// KEYS holds keys down over frame ranges: "W:0:90,LeftShift:30:90,Space:60:61".
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/animal/AnimalController.h"
#include "engine/animal/AnimalTypes.h"
#include "engine/content/Content.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "game/art/GameTextures.h"

namespace {

using namespace jp;

// Sets up an offscreen GL context and a world with physics, UI and renderer, fills the world
// according to the mode word, steps it at this fixed frame time and saves the picture. The poses
// and lineup modes build their own light, ground and camera through Stage and Look, while scene
// mode takes everything from the sandbox file. The exit status is 2 for a bad command line, 1 when
// setup, loading or saving fails, and 0 once the PNG is written.
constexpr float kDelta = 1.0f / 30;

// Both events are queued before their frame runs, so the key is down for frames from to to - 1:
// "Space:60:61" holds it during frame 60 alone. A release at or past the frame count is never
// sent.
struct Held {
  std::string key;
  int from, to;  // frames: pressed at `from`, released at `to`
};

// Cuts each item at its first and last colon: "W:0:90" gives key W, from 0, to 90. An item with
// fewer than two colons is dropped without a message, and a number that does not parse counts as
// 0.
std::vector<Held> ParseKeys(const std::string& text) {
  std::vector<Held> out;
  for (std::size_t p = 0; p < text.size();) {
    std::size_t end = text.find(',', p);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(p, end - p);
    const std::size_t a = item.find(':'), b = item.rfind(':');
    if (a != std::string::npos && b != a)
      out.push_back({item.substr(0, a), std::atoi(item.substr(a + 1, b - a - 1).c_str()), std::atoi(item.substr(b + 1).c_str())});
    p = end + 1;
  }
  return out;
}

// Returns null after printing the reason when the template does not load. The yaw is in degrees
// about the vertical axis. Player control is switched off so that the animals on show do not
// answer to input.
Object* Spawn(World& world, Content& content, const std::string& file, glm::vec3 at, float yaw) {
  std::string error;
  TemplateRef t = content.LoadTemplate(file, error);
  if (!t) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return nullptr;
  }
  Object* o = world.Instantiate(*t, at, glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
  if (auto* c = o->GetComponent<AnimalController>()) c->playerControlled = false;
  return o;
}

void Stage(World& world) {
  world.CreateObject("Sun").SetEulerAngles({50, 35, 0});
  world.FindObject("Sun")->AddComponent<Light>();
  Object& ground = world.CreateObject("Ground");
  ground.SetLocalScale({80, 1, 80});
  ground.AddComponent<MeshRenderer>(Shape::Plane, glm::vec4(0.45f, 0.6f, 0.3f, 1)).material.texture = "grass";
}

void Look(World& world, glm::vec3 from, glm::vec3 at) {
  Object& cam = world.CreateObject("Camera");
  cam.SetPosition(from);
  cam.LookAt(at);
  cam.AddComponent<Camera>().fieldOfView = 50;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: animal_preview poses|lineup|scene OUT.png [...]\n");
    return 2;
  }
  const std::string mode = argv[1], out = argv[2];
  const int w = 1600, h = 800;
  OffscreenContext gl;
  std::string error;
  if (!gl.Create(w, h, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  Physics physics;
  Input input;
  ScreenSize screen{w, h};
  UiSystem ui;
  TextureLibrary textures;
  AddGameTextures(textures);
  Renderer renderer(textures);
  // Declared after the services, the renderer and the GL context, so it is destroyed before them
  // on every return path.
  World world;
  world.time.SetFixedDelta(kDelta);
  physics.Install(world);
  ui.Install(world, input, screen);
  if (!renderer.Init(w, h, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  world.AddSystem(&renderer);
  ComponentRegistry registry;
  // These types must be known before any content loads. Only five groups are registered, fewer
  // than in the app, so a template shown here has to keep to them.
  RegisterUiTypes(registry, textures);
  RegisterRenderTypes(registry, textures);
  RegisterPhysicsTypes(registry);
  RegisterAnimTypes(registry);
  RegisterAnimalTypes(registry);
  Content content(JP_SOURCE_DIR "/content", registry);

  int frames = 2;
  std::vector<Held> keys;
  if (mode == "poses") {
    // One animal per state, each frozen at a moment that shows it.
    const std::string file = std::string("templates/animals/") + (argc > 3 ? argv[3] : "lion") + ".json";
    // Each number is how many seconds into the state the animal is frozen.
    const std::pair<const char*, float> poses[] = {{"Idle", 1}, {"Walk", 0.25f}, {"Run", 0.15f}, {"Eat", 0.4f},
                                                   {"Death", 1.5f}, {"Sleep", 1}, {"Sit", 1}, {"Sit2", 1},
                                                   {"Sit3", 1}, {"Jump", 0.35f}, {"Attack", 0.15f}, {"Stand", 1},
                                                   {"Roar", 1}, {"Idle2", 1}};
    Stage(world);
    std::vector<Animator*> animators;
    int i = 0;
    for (const auto& pose : poses) {
      // Seven animals to a row: index 9 lands in column 2 of the second row, at x 5.2, z -3.2. The
      // camera below aims at x 7.8, the middle column, and z -1.6, halfway between the rows.
      Object* o = Spawn(world, content, file, {(i % 7) * 2.6f, 0, (i / 7) * -3.2f}, 60);
      if (!o) return 1;
      animators.push_back(o->GetComponentInChildren<Animator>());
      ++i;
      (void)pose;
    }
    // The poses are set after this frame, so they replace whatever the animals began to play in
    // it.
    world.RunFrame(kDelta);
    // The indices of both lists match because a failed spawn has already ended the program.
    for (std::size_t k = 0; k < animators.size(); ++k) {
      animators[k]->Restart(poses[k].first);
      animators[k]->Advance(poses[k].second);
    }
    world.time.SetTimeScale(0);  // hold the poses while the frames render
    Look(world, {7.8f, 3.5f, 8.5f}, {7.8f, 0.4f, -1.6f});
  } else if (mode == "lineup") {
    const std::string state = argc > 3 ? argv[3] : "Idle";
    const char* names[] = {"lion", "lioness", "cub", "elder_lion", "hyena", "zebra", "warthog", "bird"};
    Stage(world);
    float x = 0;
    for (const char* name : names) {
      Object* o = Spawn(world, content, std::string("templates/animals/") + name + ".json", {x, 0, 0}, 40);
      if (!o) return 1;
      // Set before the first frame runs. An animal without a controller has nothing to choose its
      // state, so its animator is told directly.
      if (auto* c = o->GetComponent<AnimalController>()) c->startState = state;
      else o->GetComponent<Animator>()->Play(state);
      x -= 2.3f;
    }
    // After eight steps x is -18.4 and the last animal stands at -16.1, so x / 2 + 1.15 gives
    // -8.05, the middle of the line.
    Look(world, {x / 2 + 1.15f, 3.0f, 12.5f}, {x / 2 + 1.15f, 0.6f, 0});
    frames = 30;
  } else if (mode == "scene") {
    frames = argc > 3 ? std::atoi(argv[3]) : 30;
    if (argc > 4) keys = ParseKeys(argv[4]);
    std::vector<std::unique_ptr<Object>> roots;
    if (!content.BuildSceneFile("scenes/sandbox.json", world, roots, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    // Attached only once the whole file has built; the world takes over ownership of each root.
    for (auto& r : roots) world.Attach(std::move(r));
  } else {
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
  }

  for (int i = 0; i < frames; ++i) {
    // Keys go in before the frame is run, so frame i already sees them.
    for (const Held& k : keys) {
      if (i == k.from) input.QueueKey(k.key, true);
      if (i == k.to) input.QueueKey(k.key, false);
    }
    world.RunFrame(kDelta);
    gl.Swap();
  }
  for (const auto& line : world.log.Lines()) std::printf("log: %s\n", line.text.c_str());
  // Prints where the lion ended up, which shows the effect of the held keys in numbers as well as
  // in the picture.
  if (Object* lion = world.FindObject("Lion")) {
    const glm::vec3 p = lion->Position();
    std::printf("Lion at %.2f %.2f %.2f\n", p.x, p.y, p.z);
  }
  // The picture has to be taken before the renderer shuts down, and the renderer shuts down while
  // the GL context still exists. Physics is uninstalled only after the world has quit, so objects
  // can still leave it.
  const bool saved = renderer.SaveScreenshot(out, &error);
  if (!saved) std::fprintf(stderr, "%s\n", error.c_str());
  renderer.Shutdown();
  world.Quit();
  physics.Uninstall(world);
  return saved ? 0 : 1;
}
