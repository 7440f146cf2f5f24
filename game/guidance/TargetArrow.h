// A small arrow at the screen's edge that points to the level's current target
// (the one the guide path leads to) while the target is off screen, and hides
// while it is on screen. The arrow is a UI element placed at its screen point
// and turned every frame.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace jp {

class PathDrawScript;

// Where the arrow goes for a target at `screenPoint` (window pixels, origin
// bottom-left; z the view depth, above 0 in front of the camera) on a screen
// of `screen` pixels: on the edge of the box from `low` to `high` (window
// pixels, inside the screen), along the line from the box's centre to the target.
struct EdgeArrow {
  bool show = false;
  glm::vec2 position{0};  // window pixels
  float angle = 0;        // degrees, counter-clockwise from pointing right
};
EdgeArrow PlaceEdgeArrow(glm::vec3 screenPoint, glm::vec2 screen, glm::vec2 low, glm::vec2 high);

class TargetArrow : public Component {
 public:
  Ref<Object> Arrow;   // the arrow element (pointing right at rest), a child of the HUD
  float Margin = 110;        // reference units between the arrow and the screen's sides and top
  float BottomMargin = 240;  // and its bottom, clear of the break countdown

  void OnLateFrame() override;

 private:
  Ref<PathDrawScript> target_;
};

}  // namespace jp
