// Wiring of the engine services into a world.
#include "app/Services.h"

namespace jp {

Services::Services(World& world) : world_(world) {
  world.SetService<ScreenSize>(&screen);
  world.SetService<Input>(&input);
  world.SetService<UiSystem>(&ui);
  input.SetPointerHandler(&ui);
  // Frame order inside each phase: input first, then the UI that routes its presses.
  world.AddSystem(&input);
  world.AddSystem(&ui);
}

Services::~Services() {
  world_.RemoveSystem(&ui);
  world_.RemoveSystem(&input);
  world_.SetService<UiSystem>(nullptr);
  world_.SetService<Input>(nullptr);
  world_.SetService<ScreenSize>(nullptr);
}

}  // namespace jp
