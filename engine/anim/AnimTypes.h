// Registers the animation module's component types with their scene-file fields
// and event operations.
#pragma once

namespace jp {

class ComponentRegistry;

// "Animator": fields defaultState, speed, crossFadeSeconds, events ([{state, time, event}]);
// operations Play, Restart, CrossFade (over crossFadeSeconds), SetTrigger, SetBoolOn, SetBoolOff.
void RegisterAnimTypes(ComponentRegistry& registry);

}  // namespace jp
