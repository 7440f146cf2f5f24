// One story level as the gameplay scene builds it.
#pragma once

#include <string>

#include "engine/core/Scene.h"

namespace jp {

struct LevelManager {
  bool IsCutSceneEnableAtStartUp = false;
  bool IsCutSceneEnableAtLevelComplete = false;
  TemplateRef levelPreb;  // the level's content; may be empty
  int totalTarget = 0;    // at least 1 where the level's progress bar is used
  std::string LevelDescription;
};

}  // namespace jp
