// The interface through which tweens reach a component's named numbers (an
// image's fill amount and colour, a slider's value) without this module
// knowing the component.
#pragma once

#include <string_view>

namespace jp {

// The properties that the fill, fade and colour tweens drive.
inline constexpr std::string_view kFillProperty = "fillAmount";
inline constexpr std::string_view kAlphaProperty = "alpha";
inline constexpr std::string_view kColorProperties[4] = {"color.r", "color.g", "color.b", "color.a"};

// Implemented next to Component by the components that tweens may animate:
//   class Image : public Component, public TweenFloatTarget { ... };
class TweenFloatTarget {
 public:
  virtual ~TweenFloatTarget() = default;
  // False (and `out` untouched) when the component has no such property.
  virtual bool GetFloat(std::string_view property, float& out) const = 0;
  // False when the component has no such property.
  virtual bool SetFloat(std::string_view property, float value) = 0;
};

}  // namespace jp
