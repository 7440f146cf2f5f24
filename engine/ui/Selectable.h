// What buttons, toggles and sliders share: the interactable switch and the
// colour tint they put on their target image for normal, pressed and disabled.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerTarget.h"

namespace jp {

enum class Transition { None, ColorTint };

class Selectable : public PointerTarget {
 public:
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Image> targetGraphic;  // empty: the Image on this object, if any
  // Multipliers written to the target image's tint.
  glm::vec4 normalColor{1, 1, 1, 1};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void SetInteractable(bool on);
  bool TakesPresses() const override { return interactable; }
  // The image the tint goes to (targetGraphic, or this object's Image); may be null.
  Image* TargetImage() const;
  // Writes the tint for the current state; called on every state change. A widget
  // whose own switch is off looks disabled: whoever switches it off while it is
  // hidden calls this, since no callback reaches a hidden widget.
  void ApplyTint();

  void OnSwitchOn() override { ApplyTint(); }
  void OnSwitchOff() override;
  void PointerDown(glm::vec2) override { ApplyTint(); }
  void PointerUp(glm::vec2, bool) override { ApplyTint(); }
  void PointerCancel() override { ApplyTint(); }
};

}  // namespace jp
