// The food-hunt mission of the tree-shaking level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/play/LevelParts.h"

namespace jp {

class FoodHuntManager : public EatMission {
 public:
  // The controller of the running level; reads as empty once its level is gone.
  static Ref<FoodHuntManager> Instance;
  int FruitCounter = 0;

  void OnCreate() override { Instance = this; }
  // The player's animal plays its "Eat" state.
  void PlayerEat() override;
};

}  // namespace jp
