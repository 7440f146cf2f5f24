// Registers the main menu's components with the content registry.
#pragma once

namespace jp {
class ComponentRegistry;
void RegisterMenuTypes(ComponentRegistry& registry);
}  // namespace jp
