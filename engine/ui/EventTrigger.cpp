// Pointer event triggers.
#include "engine/ui/EventTrigger.h"

#include "engine/ui/UiLog.h"

namespace jp {

void EventTrigger::PointerDown(glm::vec2) { onPointerDown.Fire(UiLog(*this)); }

void EventTrigger::PointerUp(glm::vec2, bool) { onPointerUp.Fire(UiLog(*this)); }

// A hold button switched off under the finger still sends its release, so
// whatever it started (running, walking) stops.
void EventTrigger::PointerCancel() { onPointerUp.Fire(UiLog(*this)); }

}  // namespace jp
