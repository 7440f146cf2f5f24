// Wiring of the engine services into the world.
#include "app/Engine.h"

namespace jp {

Engine::Engine() {
  world.SetService<Quality>(&quality);
  world.SetService<SystemInfo>(&systemInfo);
  world.SetService<NavMeshCache>(&navMeshes);
  // Within each frame phase systems run in this order: input, the UI that
  // routes its presses, then physics (which reads the presses nobody took).
  ui.Install(world, input, screen);
  physics.Install(world);
  world.SetService<Tweens>(&tweens);
  world.AddSystem(&tweens);
}

Engine::~Engine() {
  // Unload while every service is still there, so objects leave them cleanly.
  world.Quit();
}

}  // namespace jp
