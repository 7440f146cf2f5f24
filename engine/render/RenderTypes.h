// Registers the render components with their scene-file fields: "MeshRenderer",
// "Camera", "Light", "LineRenderer", "Water", "EffectBurst", "Terrain".
#pragma once

namespace jp {

class ComponentRegistry;
class TextureLibrary;

// A material's "texture" must be a name of `textures` (or empty), or the scene
// does not load; the library must outlive the registry's use.
void RegisterRenderTypes(ComponentRegistry& registry, const TextureLibrary& textures);

}  // namespace jp
