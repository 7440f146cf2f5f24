// The shared pressed / disabled look of buttons, toggles and sliders.
#include "engine/ui/Selectable.h"

#include "engine/core/Object.h"

namespace jp {

void Selectable::SetInteractable(bool on) {
  interactable = on;
  ApplyTint();
}

Image* Selectable::TargetImage() const {
  if (Image* image = targetGraphic.Get()) return image;
  return GetObject().GetComponent<Image>();
}

void Selectable::ApplyTint() {
  Image* image = TargetImage();
  if (!image) return;
  if (transition == Transition::None) {
    image->tint = glm::vec4(1);
    return;
  }
  image->tint = !interactable || !Enabled() ? disabledColor : IsPressed() ? pressedColor : normalColor;
}

void Selectable::OnSwitchOff() {
  Image* image = TargetImage();
  if (!image) return;
  if (transition == Transition::None) {
    image->tint = glm::vec4(1);
    return;
  }
  // A widget whose own switch went off looks disabled, also when its panel shows it
  // later; one that left the screen with its panel must not come back looking pressed.
  image->tint = !Enabled() ? disabledColor : normalColor;
}

}  // namespace jp
