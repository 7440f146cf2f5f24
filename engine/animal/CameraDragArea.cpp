// The camera touch area.
#include "engine/animal/CameraDragArea.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace jp {

// Moves during a press feed two sums: delta_, which TakeDelta empties, and travel_, which keeps
// growing until the next press, so polling the drag does not disturb the tap test in PointerUp.
glm::vec2 CameraDragArea::TakeDelta() {
  const glm::vec2 d = delta_;
  delta_ = glm::vec2(0);
  return d;
}

void CameraDragArea::PointerDown(glm::vec2 point) {
  dragging_ = true;
  last_ = point;
  travel_ = 0;
  onPointerDown.Fire(&GetLog());
}

void CameraDragArea::PointerMove(glm::vec2 point) {
  if (!dragging_) return;
  delta_ += point - last_;
  travel_ += glm::length(point - last_);
  last_ = point;
}

namespace {
constexpr float kTapSlop = 12;  // reference pixels a finger may wander and still tap
}  // namespace

void CameraDragArea::PointerUp(glm::vec2 point, bool) {
  const bool wasDragging = dragging_;
  // Counts the last stretch before the test. travel_ is path length, so 7 pixels out and 7 back
  // make 14, over kTapSlop, and no tap.
  PointerMove(point);
  dragging_ = false;
  if (wasDragging && travel_ <= kTapSlop)
    if (Input* input = GetWorld().GetService<Input>()) input->TapWorld(point);
}

void CameraDragArea::OnSwitchOff() {
  dragging_ = false;
  delta_ = glm::vec2(0);
}

}  // namespace jp
