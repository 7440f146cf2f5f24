// Image fill and tweenable properties.
#include "engine/ui/Image.h"

#include <algorithm>

namespace jp {
namespace {

// "alpha" and "color.r".."color.a" address one channel of a colour.
float* Channel(glm::vec4& c, std::string_view property) {
  if (property == "alpha" || property == "color.a") return &c.a;
  if (property == "color.r") return &c.r;
  if (property == "color.g") return &c.g;
  if (property == "color.b") return &c.b;
  return nullptr;
}

}  // namespace

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

bool Image::GetFloat(std::string_view property, float& out) const {
  if (property == "fillAmount") {
    out = fillAmount;
    return true;
  }
  glm::vec4 c = color;
  if (float* ch = Channel(c, property)) {
    out = *ch;
    return true;
  }
  return false;
}

bool Image::SetFloat(std::string_view property, float value) {
  if (property == "fillAmount") {
    SetFillAmount(value);
    return true;
  }
  if (float* ch = Channel(color, property)) {
    *ch = value;
    return true;
  }
  return false;
}

}  // namespace jp
