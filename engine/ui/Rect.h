// An axis-aligned rectangle, used for layout and hit tests.
#pragma once

#include <glm/glm.hpp>

namespace jp {

struct Rect {
  glm::vec2 min{0};
  glm::vec2 max{0};

  glm::vec2 Size() const { return max - min; }
  glm::vec2 Center() const { return (min + max) * 0.5f; }
  // Edges count as inside, so a press on the border of two touching buttons
  // goes to the top-most one rather than to neither.
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

}  // namespace jp
