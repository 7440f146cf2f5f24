// A heightfield ground: gentle noise hills over a grid centred on the object,
// its texture tiled 24 times across, with vertex colours that dry out on the rises. The heights are
// built once when the component is created (same seed, same ground).
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace jp {

class Terrain : public Renderable {
 public:
  Terrain() { material.tiling = {24, 24}; }

  glm::vec2 size{120, 120};   // metres in X and Z
  int resolution = 64;        // cells along each side
  float height = 2.5f;        // metres, the hills' amplitude
  float noiseScale = 0.035f;  // hills per metre
  int seed = 7;
  float flatRadius = 12;      // metres around the object's centre kept flat at its height (less one grid cell)
  glm::vec4 lowColor{0.52f, 0.70f, 0.29f, 1};   // lush grass in the dips
  glm::vec4 highColor{0.84f, 0.74f, 0.42f, 1};  // dry savanna grass on the rises

  // Builds heights and mesh now (done at creation; call again after changing fields).
  void Build();
  // Ground height at a world X/Z (object position + local height; the object is
  // not rotated or scaled). Outside the grid: the nearest edge.
  float HeightAt(float worldX, float worldZ) const;
  const std::vector<float>& Heights() const { return heights_; }  // (resolution+1)^2, row-major along X
  const MeshRef& Mesh() const { return mesh_; }

  void OnCreate() override;

 private:
  std::vector<float> heights_;
  MeshRef mesh_;
};

// The first live terrain, or null.
Terrain* FindTerrain(const World& world);

}  // namespace jp
