// Wiring of the engine services into the world.
#include "app/Engine.h"

#include "engine/render/Camera.h"

namespace jp {

Engine::Engine() {
  // Until the game has chosen a quality for the device (its automatic settings
  // look after a short wait), frames are drawn with the lightest preset: the
  // richest would make a weak device allocate and fill a multisampled view and
  // a shadow map for its very first frames.
  quality.SetQualityLevel(0);
  world.SetService<Quality>(&quality);
  world.SetService<SystemInfo>(&systemInfo);
  world.SetService<NavMeshCache>(&navMeshes);
  // Within each frame phase systems run in this order: input, the UI that
  // routes its presses, then physics (which reads the presses nobody took).
  ui.Install(world, input, screen);
  physics.Install(world);
  // A press nobody on the UI took is a tap into the world, through the camera that renders now.
  physics.SetScreenToRay([this](glm::vec2 screen) -> std::optional<Ray> {
    const Camera* camera = FindActiveCamera(world);
    if (!camera) return std::nullopt;
    const CameraRay ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
    return Ray{ray.origin, ray.direction};
  });
  world.SetService<Tweens>(&tweens);
  world.AddSystem(&tweens);
}

Engine::~Engine() {
  // Unload while every service is still there, so objects leave them cleanly.
  world.Quit();
}

}  // namespace jp
