// The interface through which tweens reach a component's animatable numbers
// (an image's fill amount and colour) without this module knowing the component.
#pragma once

#include <cstdint>

namespace jp {

enum class TweenChannel : std::uint8_t { Fill, Alpha, Red, Green, Blue };

// Implemented next to Component by the components that tweens may animate:
//   class Image : public Component, public TweenFloatTarget { ... };
// A component returns 0 and ignores writes for a channel it does not have.
class TweenFloatTarget {
 public:
  virtual ~TweenFloatTarget() = default;
  virtual float GetTweenValue(TweenChannel channel) const = 0;
  virtual void SetTweenValue(TweenChannel channel, float value) = 0;
};

}  // namespace jp
