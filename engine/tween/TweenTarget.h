// The interface through which tweens reach a component's named numbers (an
// image's fill amount and colour, a slider's value) without this module
// knowing the component.
#pragma once

#include <string_view>

#include "engine/core/FloatTarget.h"

namespace jp {

// The properties that the fill, fade and colour tweens drive.
inline constexpr std::string_view kFillProperty = "fillAmount";
inline constexpr std::string_view kAlphaProperty = "alpha";
inline constexpr std::string_view kColorProperties[4] = {"color.r", "color.g", "color.b", "color.a"};

// The components that tweens may animate implement the engine's FloatTarget.
using TweenFloatTarget = FloatTarget;

}  // namespace jp
