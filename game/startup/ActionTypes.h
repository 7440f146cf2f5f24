// Registers the scene and event action components with the content registry.
#pragma once

namespace jp {
class ComponentRegistry;
void RegisterActionTypes(ComponentRegistry& registry);
}  // namespace jp
