// A UI touch area that turns the follow camera: a finger (or the mouse) pressed
// on its rect drags, and the follow rig takes the drag each frame. A press that
// lifts without dragging is a tap into the world (the fruit tree).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/ui/PointerTarget.h"

namespace jp {

class CameraDragArea : public PointerTarget {
 public:
  SceneEvent onPointerDown;  // a drag begins (the tutorial's "CameraRotate")

  // Pixels dragged since the last call; zero when not dragged.
  glm::vec2 TakeDelta();
  bool IsDragging() const { return dragging_; }

  void PointerDown(glm::vec2 point) override;
  void PointerMove(glm::vec2 point) override;
  void PointerUp(glm::vec2 point, bool over) override;
  void PointerCancel() override { dragging_ = false; }
  void OnSwitchOff() override;

 private:
  glm::vec2 last_{0};
  float travel_ = 0;  // pixels moved since the press: a press that hardly moved is a tap into the world
  glm::vec2 delta_{0};
  bool dragging_ = false;
};

}  // namespace jp
