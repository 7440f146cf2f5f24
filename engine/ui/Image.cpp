// Image fill and tweenable properties.
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/UiSystem.h"

namespace jp {

// Only switching on or off reports a draw list change; writing the fill or colour below does not.
void Image::OnSwitchOn() { UiDrawListChanged(GetWorld()); }
void Image::OnSwitchOff() { UiDrawListChanged(GetWorld()); }

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

bool Image::GetFloat(std::string_view property, float& out) const {
  if (property == "fillAmount") {
    out = fillAmount;
    return true;
  }
  return GetColorFloat(color, property, out);
}

bool Image::SetFloat(std::string_view property, float value) {
  if (property == "fillAmount") {
    // Shares the setter's clamp, so a tweened 1.1 is stored, and read back, as 1.
    SetFillAmount(value);
    return true;
  }
  return SetColorFloat(color, property, value);
}

}  // namespace jp
