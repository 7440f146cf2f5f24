// A component value a tween can drive without knowing the component: named float
// properties ("fillAmount", "alpha", "color.r" .. "color.a", "value");
// the UI's Image, Text and Slider implement it.
#pragma once

#include <glm/glm.hpp>
#include <string_view>

namespace jp {

class FloatTarget {
 public:
  virtual ~FloatTarget() = default;
  // False (and `out` untouched) when the widget has no such property.
  virtual bool GetFloat(std::string_view property, float& out) const = 0;
  // False when the widget has no such property. Values are clamped as the widget's own setters clamp them.
  virtual bool SetFloat(std::string_view property, float value) = 0;
};

// The colour properties every coloured component shares: "alpha" (= "color.a"),
// "color.r", "color.g", "color.b". False when `property` is none of them.
bool GetColorFloat(const glm::vec4& color, std::string_view property, float& out);
bool SetColorFloat(glm::vec4& color, std::string_view property, float value);

}  // namespace jp
