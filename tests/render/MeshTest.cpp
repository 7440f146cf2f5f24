// Built-in shapes and the terrain: sizes as documented, faces turned outwards
// (a face turned inwards is culled and the part vanishes), and a ground height
// that matches the drawn surface.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/Terrain.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

// The expected bounds of a shape before any object scale is applied.
struct ShapeCase {
  Shape shape;
  glm::vec3 min, max;
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, HasTheDocumentedSize) {
  const MeshData m = BuildShape(GetParam().shape);
  for (int a = 0; a < 3; ++a) {
    // The tolerance allows for round shapes made of flat facets, which may fall a little short of
    // the true radius.
    EXPECT_NEAR(m.boundsMin[a], GetParam().min[a], 0.02f) << ShapeName(GetParam().shape) << " axis " << a;
    EXPECT_NEAR(m.boundsMax[a], GetParam().max[a], 0.02f) << ShapeName(GetParam().shape) << " axis " << a;
  }
}

TEST_P(ShapeTest, FacesPointOutwardsAndAgreeWithTheirNormals) {
  // Runs on the shared, smooth normals and again after MakeFlat, which must keep the winding while
  // it changes the normals.
  for (bool flat : {false, true}) {
    MeshData m = BuildShape(GetParam().shape);
    if (flat) m.MakeFlat();
    ASSERT_GT(m.TriangleCount(), 0u);
    const glm::vec3 centre = (m.boundsMin + m.boundsMax) * 0.5f;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      const Vertex& a = m.vertices[m.indices[i]];
      const Vertex& b = m.vertices[m.indices[i + 1]];
      const Vertex& c = m.vertices[m.indices[i + 2]];
      // The cross product points to the side from which a, b, c run counter-clockwise, and its
      // length is twice the triangle's area.
      const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      // A triangle without area has no direction, so neither check below would mean anything.
      if (glm::length(face) < 1e-9f) continue;  // the poles of a sphere
      const glm::vec3 mid = (a.position + b.position + c.position) / 3.0f;
      const glm::vec3 normal = glm::normalize(a.normal + b.normal + c.normal);
      ASSERT_GT(glm::dot(face, normal), 0) << ShapeName(GetParam().shape) << " triangle " << i / 3;
      // The solids are convex, so an outward face points away from the centre. In Plane and Quad
      // the centre lies in the surface itself, the product is zero, and only the normal check can
      // apply.
      if (GetParam().shape != Shape::Plane && GetParam().shape != Shape::Quad) {
        ASSERT_GT(glm::dot(face, mid - centre), 0) << ShapeName(GetParam().shape) << " triangle " << i / 3;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(ShapeCase{Shape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{Shape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{Shape::Icosphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{Shape::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      ShapeCase{Shape::Cylinder, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{Shape::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{Shape::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
                      ShapeCase{Shape::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}),
    [](const auto& info) { return std::string(ShapeName(info.param.shape)); });

TEST(ShapeNames, ReadBackAndRejectUnknownNames) {
  for (Shape s : {Shape::Box, Shape::Sphere, Shape::Icosphere, Shape::Capsule, Shape::Cylinder, Shape::Cone,
                  Shape::Plane, Shape::Quad}) {
    Shape out = Shape::Box;
    EXPECT_TRUE(ShapeFromName(ShapeName(s), out));
    EXPECT_EQ(out, s);
  }
  // Starts at a value other than the default case, to show that a failed lookup leaves the output
  // untouched.
  Shape out = Shape::Cone;
  EXPECT_FALSE(ShapeFromName("box", out));  // names are case-sensitive, like every scene name
  EXPECT_EQ(out, Shape::Cone);
}

class TerrainTest : public ::testing::Test {
 protected:
  // The terrain is first built with its default fields, so a test that changes them must call
  // Build again before it reads heights or the mesh.
  Terrain& Make(glm::vec3 at) {
    Object& o = t.world.CreateObject("Ground");
    o.SetPosition(at);
    Terrain& terrain = o.AddComponent<Terrain>();  // built at creation
    return terrain;
  }
  TestWorld t;
};

// Height along a triangle of the drawn mesh under (x, z), found the slow way.
float MeshHeight(const MeshData& m, glm::vec2 p) {
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    const glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                    c = m.vertices[m.indices[i + 2]].position;
    // Works in the ground plane: the second component is z throughout, including p.y.
    const glm::vec2 v0{b.x - a.x, b.z - a.z}, v1{c.x - a.x, c.z - a.z}, v2{p.x - a.x, p.y - a.z};
    const float den = v0.x * v1.y - v1.x * v0.y;
    const float u = (v2.x * v1.y - v1.x * v2.y) / den, v = (v0.x * v2.y - v2.x * v0.y) / den;
    // u and v are the weights of corners b and c, and the point is inside when neither is negative
    // and their sum is at most one. With corner heights 0, 4 and 8 and both weights 0.25 the
    // result is 1 + 2 = 3. The small tolerance keeps points on a shared edge from falling between
    // two triangles.
    if (u >= -1e-5f && v >= -1e-5f && u + v <= 1 + 1e-5f) return a.y + u * (b.y - a.y) + v * (c.y - a.y);
  }
  // NAN fails every EXPECT_NEAR, so a hole in the mesh cannot pass unnoticed.
  return NAN;
}

TEST_F(TerrainTest, GroundHeightIsTheHeightOfTheDrawnSurface) {
  // Off the origin on purpose: HeightAt takes and returns world values, while the mesh is local,
  // hence the 10, -5 and 1 in the comparison.
  Terrain& terrain = Make({10, 1, -5});
  terrain.resolution = 16;
  terrain.size = {40, 40};
  terrain.height = 4;
  terrain.flatRadius = 0;
  terrain.Build();
  std::uint32_t seed = 7;
  for (int i = 0; i < 200; ++i) {
    // The unsigned arithmetic wraps round, which gives the same scattered points on each run.
    // Scaling by 39 keeps them within 19.5 of the centre, inside the terrain's half size of 20.
    seed = seed * 1664525u + 1013904223u;
    const float x = (static_cast<float>(seed % 10000) / 10000 - 0.5f) * 39;
    seed = seed * 1664525u + 1013904223u;
    const float z = (static_cast<float>(seed % 10000) / 10000 - 0.5f) * 39;
    EXPECT_NEAR(terrain.HeightAt(10 + x, -5 + z), 1 + MeshHeight(*terrain.Mesh(), {x, z}), 1e-3f) << x << "," << z;
  }
}

TEST_F(TerrainTest, KeepsThePlayAreaFlatAndClampsOutsideTheGrid) {
  Terrain& terrain = Make({0, 0, 0});
  terrain.height = 5;
  terrain.flatRadius = 10;
  terrain.Build();
  // The farthest of these points is 6 from the centre, well within the radius of 10.
  for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(4, -4), glm::vec2(-6, 0)}) EXPECT_NEAR(terrain.HeightAt(p.x, p.y), 0, 1e-4f);
  float lo = 1e9f, hi = -1e9f;
  for (float h : terrain.Heights()) {
    lo = std::min(lo, h);
    hi = std::max(hi, h);
  }
  // Without this, a terrain that is flat all over would pass the checks above.
  EXPECT_GT(hi - lo, 1.0f);  // hills outside the play area
  const float edge = terrain.size.x / 2;
  // Past the border the height of the nearest edge point continues, here for a point 50 units
  // outside.
  EXPECT_FLOAT_EQ(terrain.HeightAt(edge + 50, 3), terrain.HeightAt(edge, 3));
}

}  // namespace
}  // namespace jp::test
