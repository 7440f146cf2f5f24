// Object switching from scene events.
#include "game/startup/ObjectSwitch.h"

#include "engine/core/Object.h"

namespace jp {

void ObjectSwitch::SetActive(bool on) { GetObject().SetActive(on); }

}  // namespace jp
