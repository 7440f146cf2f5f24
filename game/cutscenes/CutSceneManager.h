// Switches the level's cut scenes on and hands the screen back when one ends.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/play/LevelParts.h"

namespace jp {

class CutSceneManager : public CutScenes {
 public:
  int CurrentCutSceneIndex = 0;            // the cut scene switched on last; Skip ends this one
  std::vector<Ref<Object>> AllCutScenes;   // 0 level start, 1 level complete, further ones by mission

  Routine EnableCutScene(int index) override;
  Routine DisableCutScene(int index) override;
  int CurrentCutScene() const override { return CurrentCutSceneIndex; }
  bool IsShowing() const override;

 private:
  Object* CutSceneAt(int index);
};

}  // namespace jp
