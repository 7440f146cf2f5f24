// Fires configured calls after a delay in game time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace jp {

class CustomActions : public Component {
 public:
  float DelayTime = 0;  // seconds of game time
  SceneEvent OnCustomEvent;

  // Each call starts its own wait; earlier ones keep running.
  void InvokeCustomEvent();
  Routine Invoke();
};

}  // namespace jp
