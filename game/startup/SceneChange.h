// Loads or unloads a scene by build index; a target for buttons and scene events.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace jp {

class SceneChange : public Component {
 public:
  int SceneBuildIndex = 0;
  LoadMode mode = LoadMode::Single;

  // Switches at the end of the current frame, without a loading screen.
  void LoadScene();
  // Starts unloading the scene asynchronously.
  void UnloadScene();
};

}  // namespace jp
