// On/off toggles.
#include "engine/ui/Toggle.h"

#include "engine/core/Object.h"
#include "engine/ui/UiLog.h"

namespace jp {

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  SetIsOnWithoutNotify(on);
  // The state is already the new one when listeners run, so they may read isOn.
  onValueChanged.Fire(UiLog(*this), Argument{on});
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Object* g = graphic.Get(); g && g->ActiveSelf() != isOn) g->SetActive(isOn);
}

void Toggle::OnSwitchOn() {
  Selectable::OnSwitchOn();
  ShowGraphic();
}

void Toggle::PointerUp(glm::vec2 point, bool over) {
  Selectable::PointerUp(point, over);
  if (over && interactable && IsLive()) Flip();
}

}  // namespace jp
