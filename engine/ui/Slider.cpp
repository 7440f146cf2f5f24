// Value sliders.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/UiLog.h"

namespace jp {

// The bounds are sorted first because std::clamp needs lo <= hi, and minValue may be the larger.
// Rounding comes before the clamp so it cannot push the result past a bound.
float Slider::Clean(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (wholeNumbers) v = std::round(v);
  return std::clamp(v, lo, hi);
}

// Also works with swapped bounds: from 10 to 0, a value of 4 gives (4 - 10) / (0 - 10) = 0.6.
// Equal bounds give 0 instead of a division by zero.
float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValue(float v) {
  const float clean = Clean(v);
  // Compared after cleaning, so a drag within one whole step fires nothing.
  if (clean == value) {
    PlaceParts();
    return;
  }
  SetValueWithoutNotify(clean);
  onValueChanged.Fire(UiLog(*this), Argument{value});
}

void Slider::SetValueWithoutNotify(float v) {
  value = Clean(v);
  PlaceParts();
}

void Slider::PlaceParts() {
  const float t = NormalizedValue();
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  if (RectTransform* fill = fillRect.Get()) {
    glm::vec2 min = fill->AnchorMin(), max = fill->AnchorMax();
    // Only the slider's own axis changes. At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when
    // reversed.
    min[axis] = reversed ? 1 - t : 0;
    max[axis] = reversed ? 1 : t;
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handleRect.Get()) {
    glm::vec2 min = handle->AnchorMin(), max = handle->AnchorMax();
    min[axis] = max[axis] = reversed ? 1 - t : t;
    handle->SetAnchors(min, max);
  }
}

void Slider::SetFromPoint(glm::vec2 point) {
  const RectTransform* rect = GetObject().GetComponent<RectTransform>();
  if (!rect || !rect->LaidOut()) return;
  const Rect& r = rect->ScreenRect();
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  const float span = r.max[axis] - r.min[axis];
  if (span <= 0) return;
  // Moves keep arriving after the finger leaves the rect, so t is held at the ends. On a rect from
  // 100 to 300, a point at 150 gives 0.25, or 0.75 reversed.
  float t = std::clamp((point[axis] - r.min[axis]) / span, 0.0f, 1.0f);
  if (reversed) t = 1 - t;
  SetNormalizedValue(t);
}

bool Slider::GetFloat(std::string_view property, float& out) const {
  if (property == "value") out = value;
  else if (property == "normalizedValue") out = NormalizedValue();
  else return false;
  return true;
}

// Whole numbers can alter what is read back: on 0 to 10, a normalizedValue of 0.26 becomes 3 and
// reads 0.3.
bool Slider::SetFloat(std::string_view property, float v) {
  if (property == "value") SetValue(v);
  else if (property == "normalizedValue") SetNormalizedValue(v);
  else return false;
  return true;
}

void Slider::OnSwitchOn() {
  Selectable::OnSwitchOn();
  // Cleans a value written straight to the field and places the parts, without telling listeners.
  SetValueWithoutNotify(value);
}

void Slider::PointerDown(glm::vec2 point) {
  Selectable::PointerDown(point);
  SetFromPoint(point);
}

void Slider::PointerMove(glm::vec2 point) { SetFromPoint(point); }

}  // namespace jp
