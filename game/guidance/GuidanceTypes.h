// Registers the guide path, the animation-only actors and the spawn marker with the content registry.
#pragma once

namespace jp {
class ComponentRegistry;
void RegisterGuidanceTypes(ComponentRegistry& registry);
}  // namespace jp
