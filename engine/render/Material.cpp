// Material instance: the "_MainTex" property names the main texture.
#include "engine/render/Material.h"

namespace jp {

namespace {
constexpr std::string_view kMainTex = "_MainTex";
}

void Material::SetTextureOffset(std::string_view property, const glm::vec2& value) {
  if (property == kMainTex) offset = value;
}

glm::vec2 Material::GetTextureOffset(std::string_view property) const {
  return property == kMainTex ? offset : glm::vec2(0);
}

void Material::SetTextureScale(std::string_view property, const glm::vec2& value) {
  if (property == kMainTex) tiling = value;
}

}  // namespace jp
