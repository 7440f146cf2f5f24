// The commands the gameplay and the menu dispatchers share.
#include "game/play/SharedCommands.h"

#include "engine/core/World.h"

namespace jp {

std::string LinkOf(World& world, std::string LinkSettings::*link) {
  const LinkSettings* links = world.GetService<LinkSettings>();
  return links ? links->*link : std::string();
}

void StoreToggleState(const Component& screen, const Ref<Toggle>& toggle, std::string_view field, void (*store)(bool)) {
  if (Toggle* t = Require(toggle, screen, field)) store(t->isOn);
}

}  // namespace jp
