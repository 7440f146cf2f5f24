// Registers the mission controllers and the level objects with the content registry.
#pragma once

namespace jp {
class ComponentRegistry;
void RegisterMissionTypes(ComponentRegistry& registry);
}  // namespace jp
