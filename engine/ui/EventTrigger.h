// Forwards presses on its element: onPointerDown when a finger goes down on it,
// onPointerUp when that finger comes up (wherever it is then).
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/PointerTarget.h"

namespace jp {

class EventTrigger : public PointerTarget {
 public:
  SceneEvent onPointerDown;
  SceneEvent onPointerUp;

  void PointerDown(glm::vec2 point) override;
  void PointerUp(glm::vec2 point, bool over) override;
  void PointerCancel() override;
};

}  // namespace jp
