// Registers the game's data asset types with the content registry.
#pragma once

namespace jp {
class ComponentRegistry;
void RegisterProgressTypes(ComponentRegistry& registry);
}  // namespace jp
