// The engine services one world needs, created and wired in one place so that
// the app and the tests set a world up the same way.
#pragma once

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace jp {

class Services {
 public:
  // Registers every service with `world`; the world must not outlive this.
  explicit Services(World& world);
  ~Services();
  Services(const Services&) = delete;

  ScreenSize screen;
  Input input;
  UiSystem ui;

 private:
  World& world_;
};

}  // namespace jp
