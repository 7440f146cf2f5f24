// Primitive shapes and heightfields as CPU meshes.
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace jp {

namespace {

// Builds triangle meshes in CPU memory, either from a Shape or from a grid of heights. BuildShape
// picks one of the local builders, which append vertices and index triples to a MeshData, and then
// computes the bounds; BuildHeightfield fills its own grid and does the same. The builders share
// one winding, with cross(b - a, c - a) pointing outwards, and back-face culling in the renderer
// depends on it. Where two faces need different normals at one position, that position gets
// several vertices.
constexpr float kPi = 3.14159265358979f;

struct NamedShape {
  Shape shape;
  std::string_view name;
};
// Serves the lookup in both directions. A new Shape needs an entry here and a larger array size;
// without one ShapeName answers "Box" for it and scene files cannot name it.
constexpr std::array<NamedShape, 8> kShapeNames{{{Shape::Box, "Box"},
                                                  {Shape::Sphere, "Sphere"},
                                                  {Shape::Icosphere, "Icosphere"},
                                                  {Shape::Capsule, "Capsule"},
                                                  {Shape::Cylinder, "Cylinder"},
                                                  {Shape::Cone, "Cone"},
                                                  {Shape::Plane, "Plane"},
                                                  {Shape::Quad, "Quad"}}};

// Returns the index of the vertex just added, so builders can wire triangles without counting. The
// white colour is neutral when multiplied with the material.
std::uint32_t AddVertex(MeshData& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
  m.vertices.push_back({p, n, uv, glm::vec4(1)});
  return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

void AddTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A quad a-b-c-d, counter-clockwise seen from the side `n` points to.
void AddQuad(MeshData& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
             const glm::vec3& n) {
  // Four fresh vertices per quad keep edges hard: a box ends up with 24 vertices, three at each
  // corner, each with its own face normal.
  auto i0 = AddVertex(m, a, n, {0, 0});
  auto i1 = AddVertex(m, b, n, {1, 0});
  auto i2 = AddVertex(m, c, n, {1, 1});
  auto i3 = AddVertex(m, d, n, {0, 1});
  AddTriangle(m, i0, i1, i2);
  AddTriangle(m, i0, i2, i3);
}

MeshData Box() {
  MeshData m;
  const float h = 0.5f;
  // +X, -X, +Y, -Y, +Z, -Z
  AddQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
  AddQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  AddQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
  AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  AddQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  return m;
}

// A sphere-like surface of revolution: rings from the south pole up, each ring at
// height y(t) and radius r(t) for t in 0..1. Capsules stretch the middle.
MeshData Revolve(int slices, int rings, float radius, float halfCylinder) {
  MeshData m;
  // Capsule: hemisphere rings, doubled equator ring when halfCylinder > 0.
  std::vector<std::pair<float, float>> profile;  // (y, r) and the normal's y/r
  // Stored as (radial, up), the reverse of the profile's (y, r). The loop below spins x around the
  // Y axis and leaves y as it is.
  std::vector<glm::vec2> normals;
  for (int i = 0; i <= rings; ++i) {
    float phi = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(rings);
    float y = std::sin(phi) * radius;
    // The cosine of a rounded quarter turn is not exactly zero, so the poles are forced to radius
    // 0 and all their vertices coincide.
    float r = (i == 0 || i == rings) ? 0.0f : std::cos(phi) * radius;
    glm::vec2 n{std::cos(phi), std::sin(phi)};
    // With 10 rings, ring 5 is the equator. For the capsule it becomes two rings at y = -0.5 and y
    // = +0.5, and the strip between them is the straight wall. With an odd ring count no ring lies
    // on the equator, and the strip between the two middle rings takes that role.
    if (halfCylinder > 0 && i == rings / 2 && rings % 2 == 0) {
      profile.push_back({y - halfCylinder, r});
      normals.push_back(n);
      profile.push_back({y + halfCylinder, r});
      normals.push_back(n);
      continue;
    }
    y += (phi < 0 ? -halfCylinder : halfCylinder);
    profile.push_back({y, r});
    normals.push_back(n);
  }
  const float totalHeight = 2 * (radius + halfCylinder);
  for (std::size_t i = 0; i < profile.size(); ++i) {
    // One vertex more than there are slices: the last repeats the first position with u = 1, so
    // the texture does not run backwards across the final slice.
    for (int s = 0; s <= slices; ++s) {
      float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(slices);
      float cx = std::cos(theta), sz = std::sin(theta);
      glm::vec3 p{profile[i].second * cx, profile[i].first, profile[i].second * sz};
      glm::vec3 n{normals[i].x * cx, normals[i].y, normals[i].x * sz};
      AddVertex(m, p, glm::normalize(n),
                {static_cast<float>(s) / static_cast<float>(slices), profile[i].first / totalHeight + 0.5f});
    }
  }
  const auto row = static_cast<std::uint32_t>(slices + 1);
  // Default sphere: 16 slices and 10 strips, where the two pole strips give one triangle per slice
  // and the other eight give two, so 16 * 18 = 288 triangles.
  for (std::uint32_t i = 0; i + 1 < profile.size(); ++i) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(slices); ++s) {
      std::uint32_t a = i * row + s, b = a + 1, c = a + row, d = c + 1;
      // Going up the rings with theta growing towards +Z from +X: (a, c, b) faces
      // outwards. At the poles one of the pair has no area; leave it out.
      if (i > 0) AddTriangle(m, a, c, b);
      if (i + 2 < profile.size()) AddTriangle(m, b, c, d);
    }
  }
  return m;
}

// Cylinder (topRadius = bottomRadius) or cone (topRadius = 0), height 1.
MeshData Tube(int slices, float bottomRadius, float topRadius) {
  MeshData m;
  const float h = 0.5f;
  // Tilts the side normal upwards by the narrowing of the tube. For the cone this is 0.5, so at
  // theta 0 the normal is (1, 0.5, 0) normalised, at right angles to the slanted side (-0.5, 1,
  // 0). A cylinder gets 0 and level normals.
  const float slope = bottomRadius - topRadius;  // over a height of 1
  for (int s = 0; s <= slices; ++s) {
    float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(slices);
    float cx = std::cos(theta), sz = std::sin(theta);
    glm::vec3 n = glm::normalize(glm::vec3(cx, slope, sz));
    float u = static_cast<float>(s) / static_cast<float>(slices);
    AddVertex(m, {bottomRadius * cx, -h, bottomRadius * sz}, n, {u, 0});
    AddVertex(m, {topRadius * cx, h, topRadius * sz}, n, {u, 1});
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(slices); ++s) {
    std::uint32_t a = 2 * s, b = a + 1, c = a + 2, d = a + 3;
    AddTriangle(m, a, b, c);
    // With topRadius 0 both b and d sit at the apex, so this triangle would have no area.
    if (topRadius > 0) AddTriangle(m, c, b, d);
  }
  // Closes one end with a fan around a centre vertex. The rim is added again rather than shared
  // with the side, because its normal points straight up or down. The order of a and b flips with
  // ny to keep the outward winding.
  auto cap = [&](float y, float r, float ny) {
    glm::vec3 n{0, ny, 0};
    auto center = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= slices; ++s) {
      float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(slices);
      AddVertex(m, {r * std::cos(theta), y, r * std::sin(theta)}, n,
                {0.5f + 0.5f * std::cos(theta), 0.5f + 0.5f * std::sin(theta)});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(slices); ++s) {
      std::uint32_t a = center + 1 + s, b = a + 1;
      if (ny > 0) AddTriangle(m, center, b, a);
      else AddTriangle(m, center, a, b);
    }
  };
  cap(-h, bottomRadius, -1);
  if (topRadius > 0) cap(h, topRadius, 1);
  return m;
}

// Starts from the 12 corners and 20 faces of an icosahedron and splits each face into four per
// pass, pushing new points out to the unit sphere: 80 faces after one pass, 320 after two.
MeshData Icosphere(int subdivisions) {
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<glm::vec3> p{{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  std::vector<std::array<std::uint32_t, 3>> faces{
      {0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
      {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
      {3, 8, 9},  {4, 9, 5},  {2, 4, 11},  {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  for (auto& v : p) v = glm::normalize(v);
  for (int s = 0; s < subdivisions; ++s) {
    // Remembers the midpoint of each edge during this pass. The key is the sorted index pair, so
    // the two faces that share an edge, and walk it in opposite directions, get the same point.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> mid;
    auto middle = [&](std::uint32_t a, std::uint32_t b) {
      auto key = std::minmax(a, b);
      auto it = mid.find(key);
      if (it != mid.end()) return it->second;
      p.push_back(glm::normalize(p[a] + p[b]));
      auto idx = static_cast<std::uint32_t>(p.size() - 1);
      mid[key] = idx;
      return idx;
    };
    std::vector<std::array<std::uint32_t, 3>> next;
    for (auto& f : faces) {
      auto a = middle(f[0], f[1]), b = middle(f[1], f[2]), c = middle(f[2], f[0]);
      // Three corner triangles and the middle one, each listed in the turning direction of the
      // parent face, so the winding survives any number of passes.
      next.push_back({f[0], a, c});
      next.push_back({f[1], b, a});
      next.push_back({f[2], c, b});
      next.push_back({a, b, c});
    }
    faces.swap(next);
  }
  MeshData m;
  for (auto& v : p)
    AddVertex(m, v * 0.5f, v, {0.5f + std::atan2(v.z, v.x) / (2 * kPi), 0.5f + std::asin(v.y) / kPi});
  for (auto& f : faces) AddTriangle(m, f[0], f[1], f[2]);
  // Replaces the smooth normals set just above; the UVs worked out per point are carried along.
  m.MakeFlat();
  return m;
}

}  // namespace

std::string_view ShapeName(Shape shape) {
  for (const auto& s : kShapeNames)
    if (s.shape == shape) return s.name;
  return "Box";
}

// The match is exact, including upper and lower case. On failure `out` keeps its old value.
bool ShapeFromName(std::string_view name, Shape& out) {
  for (const auto& s : kShapeNames)
    if (s.name == name) {
      out = s.shape;
      return true;
    }
  return false;
}

void MeshData::ComputeBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = glm::vec3(0);
    return;
  }
  // Starting from a real vertex instead of zero keeps the origin out of the box when the mesh lies
  // away from it.
  boundsMin = boundsMax = vertices[0].position;
  for (const auto& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

// Works on whole index triples. Positions do not move, so bounds computed earlier stay valid.
void MeshData::MakeFlat() {
  std::vector<Vertex> flat;
  flat.reserve(indices.size());
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    // Copies, because a vertex shared by several triangles needs a different normal in each.
    Vertex a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
    glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    float len = glm::length(n);
    // A triangle without area has no direction of its own; the upward normal avoids a division by
    // zero.
    n = len > 0 ? n / len : glm::vec3(0, 1, 0);
    a.normal = b.normal = c.normal = n;
    flat.push_back(a);
    flat.push_back(b);
    flat.push_back(c);
  }
  vertices.swap(flat);
  // The vertices now lie in triangle order, so the indices simply count 0, 1, 2 and so on.
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint32_t>(i);
}

MeshData BuildShape(Shape shape, int detail) {
  // Zero and negative values both mean 1. Box, Plane and Quad do not use it.
  const int d = detail > 0 ? detail : 1;
  MeshData m;
  switch (shape) {
    case Shape::Box: m = Box(); break;
    // Round enough for a stylised body part, light enough for a phone with a
    // few hundred of them on screen.
    case Shape::Sphere: m = Revolve(16 * d, 10 * d, 0.5f, 0); break;
    // Here detail counts subdivision passes, so each step multiplies the triangles by four: detail
    // 3 gives 1280.
    case Shape::Icosphere: m = Icosphere(detail > 0 ? detail : 1); break;
    case Shape::Capsule: m = Revolve(14 * d, 10 * d, 0.5f, 0.5f); break;
    case Shape::Cylinder: m = Tube(14 * d, 0.5f, 0.5f); break;
    case Shape::Cone: m = Tube(14 * d, 0.5f, 0); break;
    case Shape::Plane: AddQuad(m, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1, 0}); break;
    case Shape::Quad: AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, 1}); break;
  }
  m.ComputeBounds();
  return m;
}

MeshData BuildHeightfield(const std::vector<float>& heights, int cellsX, int cellsZ, const glm::vec2& size) {
  MeshData m;
  // Too few samples or no cells gives an empty mesh instead of a read past the end. Both sides of
  // `size` must be nonzero, since the slopes below divide by the cell size.
  if (cellsX < 1 || cellsZ < 1 || heights.size() < static_cast<std::size_t>((cellsX + 1) * (cellsZ + 1))) return m;
  const int row = cellsX + 1;
  const float dx = size.x / static_cast<float>(cellsX), dz = size.y / static_cast<float>(cellsZ);
  // Clamped lookup: at the border the edge sample stands in for the neighbour outside the grid.
  auto h = [&](int x, int z) {
    x = std::clamp(x, 0, cellsX);
    z = std::clamp(z, 0, cellsZ);
    return heights[static_cast<std::size_t>(z * row + x)];
  };
  m.vertices.reserve(static_cast<std::size_t>(row * (cellsZ + 1)));
  for (int z = 0; z <= cellsZ; ++z) {
    for (int x = 0; x <= cellsX; ++x) {
      glm::vec3 p{-size.x / 2 + static_cast<float>(x) * dx, h(x, z), -size.y / 2 + static_cast<float>(z) * dz};
      // Slope from the neighbours on either side. With cells 1 wide and heights 1 on the left and
      // 3 on the right, x is (1 - 3) / 2 = -1, so the normal leans towards the lower side.
      glm::vec3 n = glm::normalize(glm::vec3((h(x - 1, z) - h(x + 1, z)) / (2 * dx), 1, (h(x, z - 1) - h(x, z + 1)) / (2 * dz)));
      m.vertices.push_back({p, n, {static_cast<float>(x) / static_cast<float>(cellsX), static_cast<float>(z) / static_cast<float>(cellsZ)}, glm::vec4(1)});
    }
  }
  for (int z = 0; z < cellsZ; ++z) {
    for (int x = 0; x < cellsX; ++x) {
      auto a = static_cast<std::uint32_t>(z * row + x), b = a + 1, c = a + static_cast<std::uint32_t>(row), d = c + 1;
      // +Z rows away from the viewer looking down -Y... counter-clockwise from above.
      AddTriangle(m, a, c, b);
      AddTriangle(m, b, c, d);
    }
  }
  m.ComputeBounds();
  return m;
}

}  // namespace jp
