// Registers the gameplay and the main-menu tutorials with the content registry.
#pragma once

namespace jp {
class ComponentRegistry;
void RegisterTutorialTypes(ComponentRegistry& registry);
}  // namespace jp
