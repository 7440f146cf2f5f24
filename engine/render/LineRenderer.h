// A line through world-space points, drawn as a textured strip (a guide path).
// Its material's "_MainTex" offset scrolls the texture along the line.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace jp {

enum class LineAlignment {
  View,    // the strip turns to face the camera
  Ground,  // the strip lies flat, facing world up (paths on the ground)
};
enum class LineTextureMode {
  Tile,     // one texture repeat per `width` of line length (times tiling.x)
  Stretch,  // one repeat over the whole line (times tiling.x)
};

class LineRenderer : public Renderable {
 public:
  LineRenderer() { material.blend = BlendMode::Transparent; material.unlit = true; }

  float width = 0.6f;  // metres
  LineAlignment alignment = LineAlignment::View;
  LineTextureMode textureMode = LineTextureMode::Tile;

  int PositionCount() const { return static_cast<int>(positions_.size()); }
  // Grows or shrinks the point list; new points are at the origin. Keeps capacity.
  void SetPositionCount(int count);
  // Room for `count` points, so that a line redrawn every frame never grows in play.
  void ReservePositions(int count) { positions_.reserve(count > 0 ? static_cast<std::size_t>(count) : 0); }
  void SetPosition(int index, const glm::vec3& world);  // out of range: ignored
  glm::vec3 GetPosition(int index) const;               // out of range: origin
  void SetPositions(const std::vector<glm::vec3>& points);
  const std::vector<glm::vec3>& Positions() const { return positions_; }

 private:
  std::vector<glm::vec3> positions_;
};

}  // namespace jp
