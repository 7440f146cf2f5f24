// Navigation meshes: paths around obstacles, straight paths, off-mesh ends, unreachable
// islands, and the scene surface that builds from marked colliders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;

// A flat 40 m square around the origin with a 6 m rock in the middle, and a 10 m island
// at x 30..40 that no path reaches.
constexpr float kRockHalf = 3;

// Each flat square is two triangles sharing the diagonal 0-2, wound so that their normals point
// up. AddBox takes half sizes: centre y 1 with half height 1 stands the rock on the ground, from 0
// to 2. The rock goes in last, and the cache test relies on that to move one of its corners
// through vertices.back().
NavGeometry Level() {
  NavGeometry g;
  g.AddTriangles({{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}}, {0, 1, 2, 0, 2, 3}, NavArea::Walkable);
  g.AddTriangles({{30, 0, -5}, {30, 0, 5}, {40, 0, 5}, {40, 0, -5}}, {0, 1, 2, 0, 2, 3}, NavArea::Walkable);
  g.AddBox({0, 1, 0}, {kRockHalf, 1, kRockHalf}, glm::quat(1, 0, 0, 0), NavArea::Obstacle);
  return g;
}

class NavMeshTest : public ::testing::Test {
 protected:
  // Building once per suite is enough because the tests only query the mesh. The suite of
  // NavQueryTest inherits this and builds its own, while corners is new for each test.
  static void SetUpTestSuite() {
    mesh = new NavMesh();
    std::string error;
    ASSERT_TRUE(mesh->Build(Level(), NavMeshSettings{}, error)) << error;
  }
  static void TearDownTestSuite() { delete mesh; }
  static NavMesh* mesh;
  std::vector<glm::vec3> corners;
};
NavMesh* NavMeshTest::mesh = nullptr;

// Whether the segment a-b crosses the square |x|, |z| < half on the ground plane.
bool CrossesSquare(glm::vec3 a, glm::vec3 b, float half) {
  // Narrows the part of the segment, as fractions from 0 to 1, that lies inside the square on both
  // axes. From (-10, 1) to (10, 1) with half 3, x leaves (-3 + 10) / 20 = 0.35 to 0.65 and z cuts
  // nothing, so the segment crosses.
  float t0 = 0, t1 = 1;
  for (int axis : {0, 2}) {
    const float d = b[axis] - a[axis];
    // Running parallel to this axis' sides, the segment is either inside the band all along or
    // never; handling it here avoids dividing by almost zero.
    if (std::abs(d) < 1e-6f) {
      if (std::abs(a[axis]) >= half) return false;
      continue;
    }
    float lo = (-half - a[axis]) / d, hi = (half - a[axis]) / d;
    // A segment running towards negative values meets the far side first.
    if (lo > hi) std::swap(lo, hi);
    t0 = std::max(t0, lo);
    t1 = std::min(t1, hi);
    // An empty or single-point range is no crossing, so a path may touch a corner or slide along
    // an edge.
    if (t0 >= t1) return false;
  }
  return true;
}

TEST_F(NavMeshTest, PathAroundTheRockBendsAtItsCornersAndStaysClear) {
  // At z = 1 the way round the +Z side is the shorter one, so the path has no tie to settle.
  ASSERT_EQ(mesh->CalculatePath({-10, 0, 1}, {10, 0, 1}, corners), PathStatus::Complete);
  ASSERT_THAT(corners, SizeIs(4));  // start, two corners of the rock, end
  EXPECT_NEAR(corners.front().x, -10, 0.2f);
  EXPECT_NEAR(corners.back().x, 10, 0.2f);
  // Visits the bends only; the first and last corners are the path's ends.
  for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
    // Each bend sits just outside a rock corner, the agent radius away.
    const glm::vec2 p(corners[i].x, corners[i].z);
    // Picks the rock corner in the bend's own quadrant: a bend at (-3.4, 3.5) is measured against
    // (-3, 3). The y of these 2D points holds the world's z.
    const glm::vec2 rockCorner(std::copysign(kRockHalf, p.x), std::copysign(kRockHalf, p.y));
    EXPECT_LT(glm::distance(p, rockCorner), 1.0f) << "corner " << i;
    EXPECT_GT(std::max(std::abs(p.x), std::abs(p.y)), kRockHalf) << "corner " << i;
  }
  for (std::size_t i = 0; i + 1 < corners.size(); ++i)
    EXPECT_FALSE(CrossesSquare(corners[i], corners[i + 1], kRockHalf)) << "segment " << i;
}

struct QueryCase {
  const char* name;
  glm::vec3 from, to;
  PathStatus status;
  std::size_t corners;  // expected count; 0 with None
};

// The rows show how far an end may lie from the mesh: a start 1.5 m up still finds the ground, one
// 20 m up does not. An end inside the rock or far beyond all ground gives None, not a partial
// path.
const QueryCase kQueryCases[] = {
    {"StraightAlongTheEdge", {-10, 0, -10}, {-10, 0, 10}, PathStatus::Complete, 2},
    {"StartSlightlyAboveTheGround", {-10, 1.5f, -10}, {10, 0, -10}, PathStatus::Complete, 2},
    {"EndFarOffTheMesh", {-10, 0, -10}, {100, 0, 0}, PathStatus::None, 0},
    {"StartHighAboveTheMesh", {-10, 20, -10}, {-10, 0, 10}, PathStatus::None, 0},
    {"EndInsideTheRock", {-10, 0, 0}, {0, 0, 0}, PathStatus::None, 0},
};

class NavQueryTest : public NavMeshTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(NavQueryTest, StatusAndCorners) {
  const QueryCase& c = GetParam();
  corners.assign(3, glm::vec3(7));  // stale content must go
  EXPECT_EQ(mesh->CalculatePath(c.from, c.to, corners), c.status) << PathStatusName(c.status);
  EXPECT_THAT(corners, SizeIs(c.corners));
  // With None the list is empty, and front() and back() would be undefined.
  if (c.corners >= 2) {
    // Compared on the ground plane only, because a start may hang above the mesh. The height check
    // below then shows that the corner lies on the ground, not at the height asked for.
    EXPECT_NEAR(glm::distance(glm::vec2(corners.front().x, corners.front().z), glm::vec2(c.from.x, c.from.z)), 0, 0.1f);
    EXPECT_NEAR(glm::distance(glm::vec2(corners.back().x, corners.back().z), glm::vec2(c.to.x, c.to.z)), 0, 0.1f);
    EXPECT_NEAR(corners.front().y, 0, 0.2f);
  }
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NavQueryTest, ::testing::ValuesIn(kQueryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshTest, UnreachableIslandGivesAPartialPathToTheNearestShore) {
  ASSERT_EQ(mesh->CalculatePath({0, 0, -10}, {35, 0, 0}, corners), PathStatus::Partial);
  ASSERT_THAT(corners, SizeIs(::testing::Ge(2u)));
  EXPECT_NEAR(corners.front().z, -10, 0.1f);
  // It ends on the main square's edge facing the island.
  EXPECT_GT(corners.back().x, 18.5f);
  // The ground ends at x = 20, but the walkable mesh keeps an agent's radius away from the edge,
  // so the path stops a little short of it.
  EXPECT_LT(corners.back().x, 20.0f);
}

TEST(NavMeshBuildTest, EmptyOrUnwalkableGeometryFailsWithAReasonAndFindsNothing) {
  NavMesh mesh;
  std::string error;
  // The three builds fail one stage later each time: no triangles at all, triangles but none
  // marked walkable, and a marked one that the agent cannot stand on.
  EXPECT_FALSE(mesh.Build(NavGeometry{}, NavMeshSettings{}, error));
  EXPECT_EQ(error, "no triangles to build from");
  NavGeometry rocks;
  rocks.AddBox({0, 1, 0}, {3, 1, 3}, glm::quat(1, 0, 0, 0), NavArea::Obstacle);
  EXPECT_FALSE(mesh.Build(rocks, NavMeshSettings{}, error));
  EXPECT_EQ(error, "no walkable triangles (mark ground as walkable)");
  NavGeometry wall;  // walkable-marked but vertical
  // All three points have x = 0, so the triangle stands upright.
  wall.AddTriangles({{0, 0, 0}, {0, 5, 0}, {0, 5, 5}}, {0, 1, 2}, NavArea::Walkable);
  EXPECT_FALSE(mesh.Build(wall, NavMeshSettings{}, error));
  EXPECT_EQ(error, "nothing is walkable for this agent (too steep, too low or too narrow)");
  std::vector<glm::vec3> corners;
  // After failed builds a query still has to answer, with None.
  EXPECT_EQ(mesh.CalculatePath({0, 0, 0}, {1, 0, 1}, corners), PathStatus::None);
}

TEST(NavMeshBuildTest, TheCacheServesTheSameGeometryAgainAndMissesWhenAnythingMoves) {
  NavMeshCache cache;
  std::string error;
  NavMesh built, loaded, moved, broken;
  ASSERT_TRUE(built.Build(Level(), NavMeshSettings{}, error, &cache)) << error;
  EXPECT_EQ(cache.Size(), 1u);
  ASSERT_TRUE(loaded.Build(Level(), NavMeshSettings{}, error, &cache)) << error;
  EXPECT_EQ(cache.Size(), 1u);  // loaded, not built again
  EXPECT_EQ(loaded.PolygonCount(), built.PolygonCount());
  std::vector<glm::vec3> a, b;
  // Along z = 0 the two ways round the rock are equally long, so equal corners also show that the
  // loaded mesh settles the tie as the built one did.
  EXPECT_EQ(built.CalculatePath({-15, 0, 0}, {15, 0, 0}, a), PathStatus::Complete);
  EXPECT_EQ(loaded.CalculatePath({-15, 0, 0}, {15, 0, 0}, b), PathStatus::Complete);
  EXPECT_EQ(a, b);

  NavGeometry shifted = Level();
  // The last vertex belongs to the box, which Level() adds after the ground.
  shifted.vertices.back().x += 0.5f;  // one corner of the rock
  ASSERT_TRUE(moved.Build(shifted, NavMeshSettings{}, error, &cache)) << error;
  NavMeshSettings wider;
  // The same geometry with another agent must miss too, since the radius changes the mesh. With
  // the first build and the shifted rock that makes three entries.
  wider.agentRadius = 1;
  ASSERT_TRUE(moved.Build(Level(), wider, error, &cache)) << error;
  EXPECT_EQ(cache.Size(), 3u);
  EXPECT_FALSE(broken.Build(NavGeometry{}, NavMeshSettings{}, error, &cache));  // failures are not kept
  EXPECT_EQ(cache.Size(), 3u);
}

TEST(NavMeshBuildTest, SteepRampIsNotWalkableButAGentleOneIs) {
  // A 30-degree ramp and a 60-degree one rising from the ground's +X edge.
  NavGeometry g;
  g.AddTriangles({{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}}, {0, 1, 2, 0, 2, 3}, NavArea::Walkable);
  // The heights reached over a run of 10 m: about 5.8 m at 30 degrees and 17.3 m at 60.
  const float gentle = 10 * std::tan(glm::radians(30.0f)), steep = 10 * std::tan(glm::radians(60.0f));
  // The ramps share the ground's edge at x = 10, the gentle one over z -10 to 0 and the steep one
  // over z 0 to 10, so each joins the ground without a gap.
  g.AddTriangles({{10, 0, -10}, {10, 0, 0}, {20, gentle, 0}, {20, gentle, -10}}, {0, 1, 2, 0, 2, 3}, NavArea::Walkable);
  g.AddTriangles({{10, 0, 0}, {10, 0, 10}, {20, steep, 10}, {20, steep, 0}}, {0, 1, 2, 0, 2, 3}, NavArea::Walkable);
  NavMesh mesh;
  std::string error;
  ASSERT_TRUE(mesh.Build(g, NavMeshSettings{}, error)) << error;
  std::vector<glm::vec3> corners;
  // x = 18 is 8 m into the 10 m run, so 0.8 of the full height puts the target on the ramp's
  // surface. For the steep ramp that point has no mesh near it, hence None below.
  EXPECT_EQ(mesh.CalculatePath({0, 0, -5}, {18, gentle * 0.8f, -5}, corners), PathStatus::Complete);
  EXPECT_EQ(mesh.CalculatePath({0, 0, 5}, {18, steep * 0.8f, 5}, corners), PathStatus::None);
}

// --- the scene surface ---

class NavSurfaceTest : public ::testing::Test {
 protected:
  NavSurfaceTest() { physics.Install(t.world); }
  // The walkable and obstacle marks go to the NavMeshSource and the trigger flag to the collider,
  // so a test can combine them freely. C needs size and isTrigger members.
  template <class C = BoxCollider>
  C& Add(const std::string& name, glm::vec3 position, glm::vec3 size, bool walkable, bool obstacle,
         bool trigger = false) {
    Object& o = t.world.CreateObject(name);
    o.SetPosition(position);
    auto& source = o.AddComponent<NavMeshSource>();
    source.walkable = walkable;
    source.obstacle = obstacle;
    C& c = o.AddComponent<C>();
    c.size = size;
    c.isTrigger = trigger;
    // Comes after position, size and flag are set, so the collider takes them over together.
    c.SyncTransform();
    return c;
  }
  // Declared before the world, so it is destroyed after the world it is installed in.
  Physics physics;
  TestWorld t;
  std::vector<glm::vec3> corners;
};

TEST_F(NavSurfaceTest, BuildsAtFirstRunFromMarkedCollidersAndServesPaths) {
  // Centred at y -0.5 and 1 m thick, the box has its top at y 0. With the 6 m rock this repeats
  // the square of Level(), so the same path has four corners again.
  Add("Ground", {0, -0.5f, 0}, {40, 1, 40}, true, false);
  Add("Rock", {0, 1, 0}, {6, 2, 6}, false, true);
  Add("Water", {10, 0.5f, 10}, {4, 1, 4}, true, false, true);  // a trigger: not geometry
  Object& nav = t.world.CreateObject("Navigation");
  nav.AddComponent<NavMeshSurface>();
  // Adding the component builds nothing yet; the mesh and the service come with the first frame.
  EXPECT_EQ(t.world.GetService<Navigation>(), nullptr);
  t.Step();
  Navigation* service = t.world.GetService<Navigation>();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->CalculatePath({-10, 0, 1}, {10, 0, 1}, corners), PathStatus::Complete);
  EXPECT_THAT(corners, SizeIs(4));
  // Starts in the middle of the water, where the ground below must still be walkable.
  EXPECT_EQ(service->CalculatePath({10, 0, 10}, {-10, 0, -15}, corners), PathStatus::Complete);
  EXPECT_THAT(t.LogTexts(), IsEmpty());

  // Switching the surface off withdraws the service and switching it on brings the same one back.
  nav.SetActive(false);
  EXPECT_EQ(t.world.GetService<Navigation>(), nullptr);
  nav.SetActive(true);
  EXPECT_EQ(t.world.GetService<Navigation>(), service);
}

TEST_F(NavSurfaceTest, ATriggerZoneMarkedAsAnObstacleIsAHolePathsGoRound) {
  Add("Ground", {0, -0.5f, 0}, {40, 1, 40}, true, false);
  // Unlike the walkable water trigger, a trigger marked as an obstacle does count. It covers the
  // rock's 6 m square, so four corners again mean a detour.
  Add("Thorns", {0, 0.7f, 0}, {6, 1.4f, 6}, false, true, true);  // hurts, but does not stop the animal
  t.world.CreateObject("Navigation").AddComponent<NavMeshSurface>();
  t.Step();
  ASSERT_NE(t.world.GetService<Navigation>(), nullptr);
  EXPECT_EQ(t.world.GetService<Navigation>()->CalculatePath({-10, 0, 1}, {10, 0, 1}, corners), PathStatus::Complete);
  EXPECT_THAT(corners, SizeIs(4));
}

TEST_F(NavSurfaceTest, ACameraOnlyColliderOfAnObstacleLeavesNoHole) {
  Add("Ground", {0, -0.5f, 0}, {40, 1, 40}, true, false);
  BoxCollider& crown = Add("Tree", {0, 1, 0}, {6, 2, 6}, false, true);  // a crown hanging low: animals pass through
  crown.cameraOnly = true;
  // The flag was set after Add had already synced the collider, so it is synced again before the
  // surface gathers its geometry in the first frame.
  crown.SyncTransform();
  t.world.CreateObject("Navigation").AddComponent<NavMeshSurface>();
  t.Step();
  ASSERT_NE(t.world.GetService<Navigation>(), nullptr);
  EXPECT_EQ(t.world.GetService<Navigation>()->CalculatePath({-10, 0, 1}, {10, 0, 1}, corners), PathStatus::Complete);
  // Start and end only: the path runs straight through the place where an obstacle would have bent
  // it.
  EXPECT_THAT(corners, SizeIs(2));
}

TEST_F(NavSurfaceTest, ChildrenOfAMarkedObjectCountUnlessTheyHaveTheirOwnSource) {
  BoxCollider& ground = Add("Level", {0, -0.5f, 0}, {40, 1, 40}, true, false);
  Object& rock = t.world.CreateObject("Rock", &ground.GetObject());
  rock.SetPosition({0, 1, 0});
  // The child's own mark replaces the walkable one of its parent, so its box cuts a hole in the
  // ground.
  rock.AddComponent<NavMeshSource>().obstacle = true;
  rock.AddComponent<BoxCollider>().size = {6, 2, 6};
  t.world.CreateObject("Navigation").AddComponent<NavMeshSurface>();
  t.Step();
  ASSERT_NE(t.world.GetService<Navigation>(), nullptr);
  t.world.GetService<Navigation>()->CalculatePath({-10, 0, 1}, {10, 0, 1}, corners);
  EXPECT_THAT(corners, SizeIs(4));
}

TEST_F(NavSurfaceTest, NothingMarkedWarnsAndRegistersNoService) {
  // A collider without a NavMeshSource on it or a parent is not gathered, which is why the warning
  // speaks of 0 triangles.
  t.world.CreateObject("Ground").AddComponent<BoxCollider>().size = {40, 1, 40};
  t.world.CreateObject("Navigation").AddComponent<NavMeshSurface>();
  t.Step();
  EXPECT_EQ(t.world.GetService<Navigation>(), nullptr);
  // ElementsAre with one text also demands that nothing else was logged.
  EXPECT_THAT(t.LogTexts(), ::testing::ElementsAre("NavMeshSurface on Navigation: cannot build the navigation mesh from 0 "
                                                   "triangles: no triangles to build from; path queries find nothing"));
}

}  // namespace
}  // namespace jp::test
