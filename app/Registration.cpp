// Every component and asset type the scene files may name.
#include "app/App.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/progress/ProgressTypes.h"
#include "game/startup/ActionTypes.h"

namespace jp {

void RegisterAllTypes(ComponentRegistry& registry) {
  RegisterUiTypes(registry);
  RegisterPhysicsTypes(registry);
  RegisterNavTypes(registry);
  RegisterTweenTypes(registry);
  RegisterProgressTypes(registry);
  RegisterActionTypes(registry);
}

}  // namespace jp
