// An on/off switch. A click flips isOn, then fires onValueChanged with the new
// state; `graphic` (the check mark) is switched on while isOn.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace jp {

class Toggle : public Selectable {
 public:
  bool isOn = false;
  SceneEvent onValueChanged;  // fired with a bool (the new isOn)
  Ref<Object> graphic;        // may be empty

  // Sets the state and fires onValueChanged when it changed.
  void SetIsOn(bool on);
  // Sets the state without firing (loading a stored setting into the widget).
  void SetIsOnWithoutNotify(bool on);
  void Flip() { SetIsOn(!isOn); }

  void OnSwitchOn() override;
  void PointerUp(glm::vec2 point, bool over) override;

 private:
  void ShowGraphic();
};

}  // namespace jp
