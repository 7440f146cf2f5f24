// Registers the render components with their scene-file fields: "MeshRenderer",
// "Camera", "Light", "LineRenderer", "Water", "EffectBurst", "Terrain".
#pragma once

namespace jp {

class ComponentRegistry;
class TextureNames;

// A material's "texture" must be a name of `textures` (the texture library) or
// empty, or the scene does not load; `textures` must outlive the registry's use.
void RegisterRenderTypes(ComponentRegistry& registry, const TextureNames& textures);

}  // namespace jp
