// Scene switching by build index.
#include "game/startup/SceneChange.h"

#include "engine/core/World.h"

namespace jp {

void SceneChange::LoadScene() { GetWorld().LoadScene(SceneBuildIndex, mode); }

void SceneChange::UnloadScene() { GetWorld().UnloadSceneAsync(SceneBuildIndex); }

}  // namespace jp
