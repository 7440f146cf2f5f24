// The camera touch area.
#include "engine/animal/CameraDragArea.h"

namespace jp {

glm::vec2 CameraDragArea::TakeDelta() {
  const glm::vec2 d = delta_;
  delta_ = glm::vec2(0);
  return d;
}

void CameraDragArea::PointerDown(glm::vec2 point) {
  dragging_ = true;
  last_ = point;
  onPointerDown.Fire(&GetLog());
}

void CameraDragArea::PointerMove(glm::vec2 point) {
  if (!dragging_) return;
  delta_ += point - last_;
  last_ = point;
}

void CameraDragArea::PointerUp(glm::vec2 point, bool) {
  PointerMove(point);
  dragging_ = false;
}

void CameraDragArea::OnSwitchOff() {
  dragging_ = false;
  delta_ = glm::vec2(0);
}

}  // namespace jp
