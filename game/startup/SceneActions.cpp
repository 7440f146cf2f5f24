// Scene load and unload actions.
#include "game/startup/SceneActions.h"

#include "engine/core/World.h"

namespace jp {

// The handlers capture `this`, so each subscription must be ended in OnSwitchOff. While the object
// is off, scene changes fire nothing.
void SceneActions::OnSwitchOn() {
  World& world = GetWorld();
  loadedToken_ = world.SubscribeSceneLoaded([this](Scene& s, LoadMode m) { OnSceneLoaded(s, m); });
  unloadedToken_ = world.SubscribeSceneUnloaded([this](Scene& s) { OnSceneUnloaded(s); });
}

void SceneActions::OnSwitchOff() {
  World& world = GetWorld();
  world.Unsubscribe(loadedToken_);
  world.Unsubscribe(unloadedToken_);
  loadedToken_ = unloadedToken_ = 0;
}

// Which scene it was and how it was loaded are ignored: every scene the world reports fires the
// same event.
void SceneActions::OnSceneLoaded(Scene&, LoadMode) { FireLoaded(); }
void SceneActions::OnSceneUnloaded(Scene&) { FireUnloaded(); }
void SceneActions::FireLoaded() { OnLevelLoaded.Fire(&GetLog()); }
void SceneActions::FireUnloaded() { OnLevelUnloaded.Fire(&GetLog()); }

}  // namespace jp
