// CPU meshes built by our own code: the primitive shapes, and the shared store
// the renderer uploads them from. Nothing here touches GL.
//
// Primitive sizes (object space, before the object's scale), centred on the origin:
//   Box       1 x 1 x 1
//   Sphere    diameter 1 (UV sphere, smooth)
//   Icosphere diameter 1, faceted: rocks, bushes and round canopies
//   Capsule   diameter 1, height 2 (Y axis), like a standing body part
//   Cylinder  diameter 1, height 1 (Y axis)
//   Cone      base diameter 1 at y = -0.5, apex at y = +0.5
//   Plane     1 x 1 in X/Z, facing +Y
//   Quad      1 x 1 in X/Y, facing +Z (sprites and billboards)
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string_view>
#include <vector>

namespace jp {

enum class Shape { Box, Sphere, Icosphere, Capsule, Cylinder, Cone, Plane, Quad };

// Scene-file names of the shapes ("Box", "Sphere", ...).
std::string_view ShapeName(Shape shape);
bool ShapeFromName(std::string_view name, Shape& out);

struct Vertex {
  glm::vec3 position{0};
  glm::vec3 normal{0, 1, 0};
  glm::vec2 uv{0};
  glm::vec4 color{1};
};

struct MeshData {
  std::vector<Vertex> vertices;
  // Triangles whose cross(b - a, c - a) points outwards; in our left-handed
  // world (+X right, +Y up, +Z forward) that is clockwise as seen from outside.
  std::vector<std::uint32_t> indices;
  glm::vec3 boundsMin{0};
  glm::vec3 boundsMax{0};

  std::size_t TriangleCount() const { return indices.size() / 3; }
  void ComputeBounds();
  // Gives every triangle its own vertices and face normal: the faceted low-poly look.
  void MakeFlat();
};

// `detail` scales the segment counts; 0 gives each shape its default.
MeshData BuildShape(Shape shape, int detail = 0);
// A grid of (cellsX+1) x (cellsZ+1) heights, row-major along X, spanning `size`
// in X/Z and centred on the origin. UVs run 0..1 across the whole grid.
MeshData BuildHeightfield(const std::vector<float>& heights, int cellsX, int cellsZ, const glm::vec2& size);

// Immutable shared mesh; components hold these, the renderer caches GPU copies by address.
using MeshRef = std::shared_ptr<const MeshData>;

}  // namespace jp
