// The on-screen stick: a finger pressed in its rect drags the knob up to
// `radius` from the centre; the offset over the radius is the output, which
// it writes into Input's joystick axes as it changes. Releasing
// recentres. The joystick's enabled flag is its component switch
// (SetEnabled, scene field "enabled"): while off it reads 0 and takes no presses.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectTransform.h"

namespace jp {

class Joystick : public PointerTarget {
 public:
  float radius = 120;            // reference units the knob may travel from the centre
  Ref<RectTransform> knob;       // moved with the finger; may be empty
  // Where the stick's centre is: the centre of this rect (true), or where the finger
  // went down inside it (false: a floating stick).
  bool fixedCentre = true;

  // In [-1, 1] each, length at most 1; 0 while not held or disabled.
  glm::vec2 Output() const { return output_; }
  float Horizontal() const { return output_.x; }
  float Vertical() const { return output_.y; }

  void PointerDown(glm::vec2 point) override;
  void PointerMove(glm::vec2 point) override;
  void PointerUp(glm::vec2 point, bool over) override;
  void PointerCancel() override { Recentre(); }
  void OnSwitchOff() override { Recentre(); }

 private:
  void Recentre();
  glm::vec2 centre_{0};  // window pixels, set at press
  glm::vec2 output_{0};
};

}  // namespace jp
