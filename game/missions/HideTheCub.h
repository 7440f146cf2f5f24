// The hide-the-cub mission: the player calls the lion king when the hyena comes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace jp {

class HideTheCub : public Component {
 public:
  // The controller of the running level; reads as empty once its level is gone.
  static Ref<HideTheCub> Instance;
  // True once the player has called the lion king; never set back during the level.
  bool IsCalled = false;

  void OnCreate() override { Instance = this; }
  void LionKingCall() { IsCalled = true; }
};

}  // namespace jp
