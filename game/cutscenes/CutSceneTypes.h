// Registers the cut scenes and the typewriter story text with the content registry.
#pragma once

namespace jp {
class ComponentRegistry;
void RegisterCutSceneTypes(ComponentRegistry& registry);
}  // namespace jp
