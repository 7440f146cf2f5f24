// Point list of a line renderer; bounds are checked so scene scripts cannot crash it.
#include "engine/render/LineRenderer.h"

namespace jp {

void LineRenderer::SetPositionCount(int count) { positions_.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }

void LineRenderer::SetPosition(int index, const glm::vec3& world) {
  if (index >= 0 && index < PositionCount()) positions_[static_cast<std::size_t>(index)] = world;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < PositionCount() ? positions_[static_cast<std::size_t>(index)] : glm::vec3(0);
}

void LineRenderer::SetPositions(const std::vector<glm::vec3>& points) { positions_.assign(points.begin(), points.end()); }

}  // namespace jp
