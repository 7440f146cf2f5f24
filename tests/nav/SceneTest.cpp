// A level laid out in a scene file: physics and navigation components load through
// their registrations, scene events reach their operations, and the surface builds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;

// Stands in for a game component whose scene event drives physics operations.
class Lever : public Component {
 public:
  // Filled from the scene file through the field registered in the fixture under the same name.
  SceneEvent onPull;
};

// Child positions are relative to the parent: Fruit at y 2 under Tree at y 3 hangs at y 5. The
// hill's last height is its +X+Z corner, at x -10, z 30, and is scaled by the size's y to 5 m.
// Event targets are paths from the scene root.
constexpr const char* kLevel = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [
    {"type": "BoxCollider", "size": [40, 1, 40]}, {"type": "NavMeshSource"}]},
  {"name": "Rock", "position": [0, 1, 0], "components": [
    {"type": "BoxCollider", "size": [6, 2, 6]}, {"type": "NavMeshSource", "walkable": false, "obstacle": true}]},
  {"name": "Tree", "position": [10, 3, 10], "children": [
    {"name": "Fruit", "position": [0, 2, 0], "components": [
      {"type": "SphereCollider", "radius": 0.2, "layer": 3},
      {"type": "RigidBody", "isKinematic": true, "mass": 0.5}]}]},
  {"name": "Water", "position": [-10, 0.5, -10], "components": [
    {"type": "BoxCollider", "size": [4, 1, 4], "isTrigger": true}]},
  {"name": "Hill", "position": [-20, 0, 20], "components": [
    {"type": "TerrainCollider", "resolution": 2, "size": [10, 5, 10], "heights": [0, 0, 0, 1]}]},
  {"name": "Lever", "components": [{"type": "Lever", "onPull": [
    {"target": "Tree/Fruit", "component": "RigidBody", "op": "SetKinematic", "arg": false},
    {"target": "Water", "component": "BoxCollider", "op": "SetIsTrigger", "arg": false}]}]},
  {"name": "Navigation", "components": [{"type": "NavMeshSurface", "agentRadius": 0.5}]}
]})";

class LevelSceneTest : public ::testing::Test {
 protected:
  // The process id in the directory name keeps test processes running side by side from
  // overwriting or deleting each other's level. Each type named in the level has to be registered
  // before the file is built.
  LevelSceneTest() : dir(std::filesystem::temp_directory_path() / ("jp-nav-" + std::to_string(::getpid()))) {
    RegisterPhysicsTypes(registry);
    RegisterNavTypes(registry);
    registry.Add<Lever>("Lever").Field("onPull", &Lever::onPull);
    physics.Install(t.world);
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes/level.json") << kLevel;
  }
  ~LevelSceneTest() override { std::filesystem::remove_all(dir); }

  // Order matters: `content` is constructed from `dir` and `registry`, so both must be declared
  // before it.
  std::filesystem::path dir;
  ComponentRegistry registry;
  Content content{dir, registry};
  Physics physics;
  TestWorld t;
};

TEST_F(LevelSceneTest, LoadsBuildsNavigationAndRunsPhysicsOperationsFromEvents) {
  std::vector<std::unique_ptr<Object>> roots;
  std::string error;
  ASSERT_TRUE(content.BuildSceneFile("scenes/level.json", t.world, roots, error)) << error;
  // Building returns the root objects without putting them in the world. The world takes ownership
  // of each one here, and the moved-from pointers are left empty.
  for (auto& r : roots) t.world.Attach(std::move(r));
  t.Step(2);
  EXPECT_THAT(t.LogTexts(), IsEmpty());

  Navigation* nav = t.world.GetService<Navigation>();
  ASSERT_NE(nav, nullptr);
  std::vector<glm::vec3> corners;
  EXPECT_EQ(nav->CalculatePath({-10, 0, 1}, {10, 0, 1}, corners), PathStatus::Complete);
  EXPECT_THAT(corners, SizeIs(4));  // around the rock; the water trigger is no obstacle

  RaycastHit hit;
  // The ray comes down 2 cm inside the corner, since one exactly on the border could miss. The
  // surface there is slightly under 5 m, within the tolerance.
  ASSERT_TRUE(physics.Raycast({{-10.02f, 20, 29.98f}, {0, -1, 0}}, 50, hit));  // the hill's high corner
  EXPECT_NEAR(hit.point.y, 5, 0.1f);
  QueryFilter onlyFruit;
  // The mask has one bit per layer, so layer 3 is 1 << 3. It hides the ground beneath the fruit
  // from the ray.
  onlyFruit.layerMask = 1u << 3;
  ASSERT_TRUE(physics.Raycast({{10, 20, 10}, {0, -1, 0}}, 50, hit, onlyFruit));
  EXPECT_EQ(hit.object->name, "Fruit");

  Object* fruit = t.world.FindObject("Tree/Fruit");
  const float hanging = fruit->Position().y;
  EXPECT_FLOAT_EQ(hanging, 5);
  // The event switches the fruit to dynamic and the water to solid. It gets the world's log, so
  // the empty log at the end also shows that both targets and operations were found.
  t.world.FindObject("Lever")->GetComponent<Lever>()->onPull.Fire(&t.world.log);
  t.StepSeconds(0.5f);
  // Half a second of free fall is about 1.2 m, well past the 0.5 m asked for.
  EXPECT_LT(fruit->Position().y, hanging - 0.5f);
  EXPECT_FALSE(t.world.FindObject("Water")->GetComponent<BoxCollider>()->IsTrigger());
  EXPECT_THAT(t.LogTexts(), IsEmpty());
}

}  // namespace
}  // namespace jp::test
