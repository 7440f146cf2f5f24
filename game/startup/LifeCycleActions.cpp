// Life-cycle scene actions.
#include "game/startup/LifeCycleActions.h"

namespace jp {

// The length is checked before the entry is read, so a list that is too short counts its lacking
// entries as off.
void LifeCycleActions::FireIf(std::size_t flag, const SceneEvent& event) {
  if (flag < ShowLifeCycleEvents.size() && ShowLifeCycleEvents[flag]) event.Fire(&GetLog());
}

void LifeCycleActions::OnFirstRun() { FireIf(0, OnStartEvent); }
void LifeCycleActions::OnCreate() { FireIf(1, OnAwakeEvent); }
void LifeCycleActions::OnSwitchOn() { FireIf(2, OnEnableEvent); }
void LifeCycleActions::OnSwitchOff() { FireIf(3, OnDisableEvent); }

}  // namespace jp
