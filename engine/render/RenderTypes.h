// Registers the render components with their scene-file fields: "MeshRenderer",
// "Camera", "Light", "LineRenderer", "Water", "EffectBurst", "Terrain".
#pragma once

namespace jp {

class ComponentRegistry;
void RegisterRenderTypes(ComponentRegistry& registry);

}  // namespace jp
