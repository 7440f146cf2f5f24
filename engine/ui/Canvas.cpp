// Canvas registration with the UI service.
#include "engine/ui/Canvas.h"

#include "engine/ui/UiLog.h"
#include "engine/ui/UiSystem.h"

namespace jp {

// Switching on adds the canvas to the UI service and switching off removes it; without a service,
// switching on only logs a warning.
void Canvas::OnSwitchOn() {
  UiSystem* ui = UiService<UiSystem>(*this);
  if (!ui) {
    GetWorld().log.WarningOnce("ui.noservice", "canvas " + GetObject().Path() +
                                                   ": no UiSystem service is set, so the UI is neither laid out nor "
                                                   "pressable (call world.SetService<UiSystem>)");
    return;
  }
  ui->AddCanvas(*this);
}

void Canvas::OnSwitchOff() {
  // The service is looked up afresh; if there is none, nothing is removed.
  if (UiSystem* ui = UiService<UiSystem>(*this)) ui->RemoveCanvas(*this);
}

}  // namespace jp
