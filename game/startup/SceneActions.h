// Fires configured calls whenever any scene loads or unloads, while switched on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace jp {

class SceneActions : public Component {
 public:
  SceneEvent OnLevelLoaded;
  SceneEvent OnLevelUnloaded;

  void OnSwitchOn() override;
  void OnSwitchOff() override;
  // Public so that a scene event can call them too; neither filters by scene or mode.
  void OnSceneLoaded(Scene& scene, LoadMode mode);
  void OnSceneUnloaded(Scene& scene);
  void FireLoaded();
  void FireUnloaded();

 private:
  int loadedToken_ = 0;
  int unloadedToken_ = 0;
};

}  // namespace jp
