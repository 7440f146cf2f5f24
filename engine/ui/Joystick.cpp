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
  if (length > reach) offset *= reach / length;
  output_ = offset / reach;
  if (RectTransform* k = knob.Get()) {
    // The knob is anchored at the stick's centre; a floating stick moves it to where the finger went down.
    const glm::vec2 base = rect ? centre_ - CornerCentre(*rect) : glm::vec2(0);
    k->anchoredPosition = (base + offset) / (scale > 0 ? scale : 1.0f);
  }
  if (Input* input = UiService<Input>(*this)) input->SetJoystickAxes(output_);
}

void Joystick::PointerUp(glm::vec2, bool) { Recentre(); }

void Joystick::Recentre() {
  const bool moved = output_ != glm::vec2(0);
  output_ = glm::vec2(0);
  if (RectTransform* k = knob.Get()) k->anchoredPosition = glm::vec2(0);
  if (moved)
    if (Input* input = UiService<Input>(*this)) input->SetJoystickAxes(output_);
}

}  // namespace jp
