// Delayed scene actions.
#include "game/startup/CustomActions.h"

namespace jp {

void CustomActions::InvokeCustomEvent() { StartRoutine(Invoke()); }

Routine CustomActions::Invoke() {
  co_await WaitSeconds(DelayTime);
  OnCustomEvent.Fire(&GetLog());
}

}  // namespace jp
