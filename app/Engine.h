// The engine services and the world they serve, created and wired in one place
// so that the app and the tests set a world up the same way. The world is
// declared last: it is destroyed first, while the services its objects
// unregister from still exist.
#pragma once

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/render/Quality.h"
#include "engine/render/SystemInfo.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"

namespace jp {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;

  ScreenSize screen;
  Input input;
  UiSystem ui;
  Physics physics;
  NavMeshCache navMeshes;  // a level's mesh is built once and kept for its restarts
  Quality quality;
  SystemInfo systemInfo;  // unknown until the platform's device services publish theirs
  Tweens tweens{world};  // keeps only the reference until the world runs
  World world;
};

}  // namespace jp
