// Switches its own object on or off from a scene event (a badge that hides
// itself after a while, a panel closed by an animation's end).
#pragma once

#include "engine/core/Component.h"

namespace jp {

class ObjectSwitch : public Component {
 public:
  void SetActive(bool on);
};

}  // namespace jp
