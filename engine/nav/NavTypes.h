// Scene-file registration of the navigation components.
#pragma once

namespace jp {

class ComponentRegistry;

// Registers NavMeshSurface (agent settings) and NavMeshSource (walkable, obstacle).
void RegisterNavTypes(ComponentRegistry& registry);

}  // namespace jp
