// Scene-file registration of the start-up components.
#include "game/startup/StartupTypes.h"

#include "engine/content/Registry.h"
#include "game/startup/AutoGraphicsSettings.h"

namespace jp {

void RegisterStartupTypes(ComponentRegistry& registry) {
  registry.Add<AutoGraphicsSettings>("AutoGraphicsSettings");
}

}  // namespace jp
