// A material instance: colour, a generated texture by name, its tiling and offset.
// Each renderer component owns its own instance, so changing one never changes
// another object's look.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace jp {

enum class BlendMode { Opaque, Transparent, Additive };

struct Material {
  glm::vec4 color{1, 1, 1, 1};  // linear multiplier of vertex colour and texture
  std::string texture;          // a generated texture name (see Textures.h); empty = plain colour
  glm::vec2 tiling{1, 1};       // texture repeats across the mesh's UV range
  glm::vec2 offset{0, 0};       // in texture repeats, added after tiling
  BlendMode blend = BlendMode::Opaque;
  bool unlit = false;           // no sun or shadows; fog still applies
  float emission = 0;           // 0..1, how much of the colour shows regardless of light

  // The main texture is named "_MainTex", as scene scripts address it; other
  // names are ignored with no effect.
  void SetTextureOffset(std::string_view property, const glm::vec2& value);
  glm::vec2 GetTextureOffset(std::string_view property) const;
  void SetTextureScale(std::string_view property, const glm::vec2& value);
};

}  // namespace jp
