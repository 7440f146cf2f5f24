// The on-screen stick: a finger pressed in its rect drags the knob up to
// `radius` from the centre; the offset over the radius is the output, which
// it writes into Input's joystick axes as it changes. Releasing
// recentres. The joystick's enabled flag is its component switch
// (SetEnabled, scene field "enabled"): while off it reads 0 and takes no presses.
//
// A floating stick (fixedCentre false) has its centre where the thumb lands anywhere in
// its rect (on a phone, a large part of the screen's left side): its `ring` jumps there,
// follows a thumb that slides out past the radius, and goes back to its place on release.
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
  Ref<RectTransform> ring;       // the stick's base, which a floating stick moves; may be empty (the knob is its child)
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
  void PlaceRing();
  glm::vec2 centre_{0};  // window pixels, set at press; a floating stick drags it along
  glm::vec2 ringRest_{0};        // the ring's authored anchored position
  glm::vec2 ringRestCentre_{0};  // and its centre there, window pixels
  bool ringMoved_ = false;
  glm::vec2 output_{0};
};

}  // namespace jp
