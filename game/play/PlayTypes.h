// Registers the level play components with the content registry.
#pragma once

namespace jp {
class ComponentRegistry;
void RegisterPlayTypes(ComponentRegistry& registry);
}  // namespace jp
