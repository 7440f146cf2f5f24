// Registers the start-up components with the content registry
// (AutoGraphicsSettings and the scene and event actions).
#pragma once

namespace jp {
class ComponentRegistry;
void RegisterStartupTypes(ComponentRegistry& registry);
}  // namespace jp
