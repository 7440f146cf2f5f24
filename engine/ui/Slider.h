// A horizontal or vertical value slider: pressing or dragging sets the value
// from the finger's position along the slider's rect; the fill rect and the
// handle follow the value.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/FloatTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace jp {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public FloatTarget {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  SceneEvent onValueChanged;     // fired with a float (the new value)
  Ref<RectTransform> fillRect;   // its anchors span from the start to the value; may be empty
  Ref<RectTransform> handleRect; // its anchors sit at the value; may be empty

  // Clamps (and rounds when wholeNumbers) and fires onValueChanged when the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // The value as a fraction 0..1 of the range.
  float NormalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

  // FloatTarget: "value" (set as SetValue does, so listeners hear a tweened value) and "normalizedValue".
  bool GetFloat(std::string_view property, float& out) const override;
  bool SetFloat(std::string_view property, float value) override;

  void OnSwitchOn() override;
  void PointerDown(glm::vec2 point) override;
  void PointerMove(glm::vec2 point) override;

 private:
  void SetFromPoint(glm::vec2 point);
  void PlaceParts();
  float Clean(float v) const;
};

}  // namespace jp
