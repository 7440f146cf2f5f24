// Colour channels as named float properties.
#include "engine/core/FloatTarget.h"

namespace jp {

namespace {
// Maps property names to the indices 0 to 3 of a colour vector, so that one channel can be read or
// written by name.
int ChannelIndex(std::string_view property) {
  if (property == "alpha" || property == "color.a") return 3;
  if (property == "color.r") return 0;
  if (property == "color.g") return 1;
  if (property == "color.b") return 2;
  return -1;
}
}  // namespace

bool GetColorFloat(const glm::vec4& color, std::string_view property, float& out) {
  const int i = ChannelIndex(property);
  if (i < 0) return false;
  out = color[i];
  return true;
}

bool SetColorFloat(glm::vec4& color, std::string_view property, float value) {
  const int i = ChannelIndex(property);
  if (i < 0) return false;
  // Stored as given, with no clamp; a caller that needs a range must apply it.
  color[i] = value;
  return true;
}

}  // namespace jp
