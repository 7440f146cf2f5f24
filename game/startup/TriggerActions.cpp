// Trigger-zone actions.
#include "game/startup/TriggerActions.h"

#include "engine/core/Object.h"

namespace jp {

// Fires OnEnter for an entry that passes the tag filter; a wrong tag does not use up `once`.
void TriggerActions::OnTriggerEntered(Object& other) {
  if (!tagFilter.empty() && other.tag != tagFilter) return;
  if (once && fired_) return;
  fired_ = true;
  OnEnter.Fire(&GetLog());
}

}  // namespace jp
