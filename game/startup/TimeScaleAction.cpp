// Time scale from scene events.
#include "game/startup/TimeScaleAction.h"

#include "engine/core/World.h"

namespace jp {

void TimeScaleAction::SetTimeScale(float scale) { GetWorld().time.SetTimeScale(scale); }

}  // namespace jp
