// Registers the start-up components with the content registry
// ("AutoGraphicsSettings").
#pragma once

namespace jp {
class ComponentRegistry;
void RegisterStartupTypes(ComponentRegistry& registry);
}  // namespace jp
