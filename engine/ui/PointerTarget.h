// The base of every UI component that reacts to presses (Button, Toggle,
// Slider, EventTrigger, Joystick). The UiSystem sends a press to the nearest
// PointerTarget on the element hit or its ancestors, then sends that finger's
// moves and its release to the same target, wherever the finger goes.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace jp {

class PointerTarget : public Component {
 public:
  // False: presses on it are swallowed without effect (a greyed-out button).
  virtual bool TakesPresses() const { return true; }
  // `point` is in window pixels.
  virtual void PointerDown(glm::vec2 point) { (void)point; }
  virtual void PointerMove(glm::vec2 point) { (void)point; }
  // `over` is true when the release point hits this same target (a click).
  virtual void PointerUp(glm::vec2 point, bool over) { (void)point; (void)over; }
  // The press ended without a release (the target or its object was switched off).
  virtual void PointerCancel() {}

  bool IsPressed() const { return pressed_; }

 private:
  friend class UiSystem;
  bool pressed_ = false;  // a finger went down on it and has not come up
};

}  // namespace jp
