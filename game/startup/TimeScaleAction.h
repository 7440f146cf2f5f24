// Sets the game's time scale from a scene event (a scene that must start
// unpaused, whatever the scene before it left).
#pragma once

#include "engine/core/Component.h"

namespace jp {

class TimeScaleAction : public Component {
 public:
  void SetTimeScale(float scale);
};

}  // namespace jp
