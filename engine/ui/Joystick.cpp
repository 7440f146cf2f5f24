// The on-screen joystick.
#include "engine/ui/Joystick.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/UiLog.h"

namespace jp {
namespace {

glm::vec2 CornerCentre(const RectTransform& r) {
  const auto& c = r.ScreenCorners();
  return (c[0] + c[1] + c[2] + c[3]) * 0.25f;
}

}  // namespace

void Joystick::PointerDown(glm::vec2 point) {
  const RectTransform* rect = GetObject().GetComponent<RectTransform>();
  centre_ = fixedCentre && rect ? CornerCentre(*rect) : point;
  PointerMove(point);
}

void Joystick::PointerMove(glm::vec2 point) {
  const RectTransform* rect = GetObject().GetComponent<RectTransform>();
  const float scale = rect ? rect->ScreenScale() : 1.0f;
  const float reach = radius * scale;  // window pixels
  if (reach <= 0) return;
  glm::vec2 offset = point - centre_;
  const float length = glm::length(offset);
  if (length > reach) {
    // A floating stick follows a thumb that slides out past its edge; a fixed one stays put.
    if (!fixedCentre) centre_ += offset * (1 - reach / length);
    offset *= reach / length;
  }
  output_ = offset / reach;
  if (!fixedCentre) PlaceRing();
  if (RectTransform* k = knob.Get()) {
    // The knob is anchored at the ring's centre. Without a ring to move, a floating stick
    // moves the knob alone to where the finger went down.
    const glm::vec2 base = rect && !ring.Get() ? centre_ - CornerCentre(*rect) : glm::vec2(0);
    k->SetAnchoredPosition((base + offset) / (scale > 0 ? scale : 1.0f));
  }
  if (Input* input = UiService<Input>(*this)) input->SetJoystickAxes(output_);
}

// Puts the ring's centre on the stick's centre. Measured from where the ring rests (its
// laid-out place at the press), since the layout only catches up at the end of the frame.
void Joystick::PlaceRing() {
  RectTransform* r = ring.Get();
  if (!r) return;
  if (!ringMoved_) {
    ringRest_ = r->AnchoredPosition();
    ringRestCentre_ = CornerCentre(*r);
    ringMoved_ = true;
  }
  const float scale = r->ScreenScale() > 0 ? r->ScreenScale() : 1.0f;
  r->SetAnchoredPosition(ringRest_ + (centre_ - ringRestCentre_) / scale);
}

void Joystick::PointerUp(glm::vec2, bool) { Recentre(); }

void Joystick::Recentre() {
  const bool moved = output_ != glm::vec2(0);
  output_ = glm::vec2(0);
  if (RectTransform* k = knob.Get()) k->SetAnchoredPosition(glm::vec2(0));
  if (RectTransform* r = ring.Get(); r && ringMoved_) r->SetAnchoredPosition(ringRest_);
  ringMoved_ = false;
  if (moved)
    if (Input* input = UiService<Input>(*this)) input->SetJoystickAxes(output_);
}

}  // namespace jp
