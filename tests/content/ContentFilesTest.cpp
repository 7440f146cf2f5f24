// Every template and level file under content/ builds with the game's own types,
// so a prop template that no level uses yet cannot rot unnoticed; the leaves of
// every level are kept clear by the follow camera; and the hyena of hide the cub
// prowls where the player finds it.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/App.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/art/GameTextures.h"
#include "game/guidance/PlayerMovementController.h"

namespace jp::test {
namespace {

std::filesystem::path ContentDir() {
  const char* source = std::getenv("JP_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "content";
}

TEST(ContentFilesTest, EveryTemplateAndLevelBuilds) {
  TextureLibrary textures;
  AddGameTextures(textures);
  ComponentRegistry registry;
  RegisterAllTypes(registry, textures);
  Content content(ContentDir(), registry);
  int files = 0;
  for (const char* folder : {"templates", "levels"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ContentDir() / folder)) {
      if (entry.path().extension() != ".json") continue;
      const std::string file = std::filesystem::relative(entry.path(), ContentDir()).generic_string();
      std::string error;
      TemplateRef t = content.LoadTemplate(file, error);
      ASSERT_TRUE(t) << error;
      World world;
      EXPECT_TRUE(t->Build(world, error)) << error;
      ++files;
    }
  }
  EXPECT_GT(files, 0) << "no content under " << ContentDir();
}

// The leafy meshes of `o` and below whose tops reach `height` metres.
void HighLeaves(Object& o, float height, std::vector<Object*>& out) {
  if (const MeshRenderer* mr = o.GetComponent<MeshRenderer>();
      mr && mr->material.texture == "leaves" && o.Position().y + 0.5f * o.LossyScale().y >= height)
    out.push_back(&o);
  for (std::size_t i = 0; i < o.ChildCount(); ++i) HighLeaves(*o.Child(i), height, out);
}

// Crowns, canopies and whatever else is leafy up where the follow camera rides (never lower
// than about 1.5 m) have a collider at their middle that the camera keeps out of; without
// it the camera passes into the leaves and they fill the screen.
TEST(ContentFilesTest, LeavesUpWhereTheCameraRidesKeepItOut) {
  TextureLibrary textures;
  AddGameTextures(textures);
  ComponentRegistry registry;
  RegisterAllTypes(registry, textures);
  Content content(ContentDir(), registry);
  QueryFilter camera;
  camera.hitCameraOnly = true;
  for (const auto& entry : std::filesystem::directory_iterator(ContentDir() / "levels")) {
    const std::string file = std::filesystem::relative(entry.path(), ContentDir()).generic_string();
    SCOPED_TRACE(file);
    std::string error;
    TemplateRef t = content.LoadTemplate(file, error);
    ASSERT_TRUE(t) << error;
    Physics physics;
    World world;
    physics.Install(world);
    Object* level = world.Instantiate(*t);
    ASSERT_NE(level, nullptr);
    std::vector<Object*> leaves;
    HighLeaves(*level, 1.5f, leaves);
    std::vector<Collider*> found;
    for (Object* o : leaves)
      EXPECT_GT(physics.OverlapSphere(o->Position(), 0.05f, found, camera), 0u) << o->Path() << " lets the camera in";
    EXPECT_FALSE(leaves.empty());
    physics.Uninstall(world);
  }
}

float GroundDistance(const glm::vec3& a, const glm::vec3& b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

// How close the straight leg from `a` to `b` comes to `p`, on the ground.
float LegDistance(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
  const glm::vec2 from(a.x, a.z), leg = glm::vec2(b.x, b.z) - from, to = glm::vec2(p.x, p.z) - from;
  const float along = glm::dot(leg, leg) > 0 ? glm::clamp(glm::dot(to, leg) / glm::dot(leg, leg), 0.0f, 1.0f) : 0.0f;
  return glm::distance(to, along * leg);
}

// The player reaches the cub after a run or a walk of a minute or three, however long
// they read the level's description first, and the hyena keeps walking all the while:
// whatever the moment, it must be in sight near the cub and ahead of the player. So the
// whole round stays close to the cub, on its far side from the player's start, and comes up
// to it without walking over it. The hyena walks straight from point to point, so a
// leg is farthest from the cub at one of its ends.
TEST(ContentFilesTest, TheHyenasRoundKeepsCloseToTheCubAheadOfThePlayer) {
  constexpr float kFarthest = 16, kClosest = 8, kNotOnTheCub = 3;
  TextureLibrary textures;
  AddGameTextures(textures);
  ComponentRegistry registry;
  RegisterAllTypes(registry, textures);
  Content content(ContentDir(), registry);
  std::string error;
  TemplateRef t = content.LoadTemplate("levels/hide_the_cub.json", error);
  ASSERT_TRUE(t) << error;
  World world;
  Object* level = world.Instantiate(*t);
  ASSERT_NE(level, nullptr);
  Object* hyena = level->Find("Hyena");
  Object* cub = level->Find("Cub");
  Object* spawn = level->Find("PlayerSpawn");
  ASSERT_TRUE(hyena && cub && spawn);
  const auto* walker = hyena->GetComponent<PlayerMovementController>();
  ASSERT_NE(walker, nullptr);
  ASSERT_FALSE(walker->HyenaWayPoint.empty());

  // Where the hyena stands at the start, then its waypoints: the legs join each to the
  // next and the last to the first waypoint again.
  std::vector<glm::vec3> points{hyena->Position()};
  for (const Ref<Object>& point : walker->HyenaWayPoint) {
    ASSERT_TRUE(point) << "a waypoint of the hyena is missing";
    points.push_back(point->Position());
  }
  const glm::vec3 at = cub->Position();
  float closest = GroundDistance(points[0], at);
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i == 0 ? std::string("where the hyena starts") : "waypoint " + std::to_string(i - 1));
    EXPECT_LE(GroundDistance(points[i], at), kFarthest);
    EXPECT_GE(GroundDistance(points[i], spawn->Position()), GroundDistance(at, spawn->Position()));
    const glm::vec3& next = points[i + 1 < points.size() ? i + 1 : 1];
    const float leg = LegDistance(points[i], next, at);
    EXPECT_GE(leg, kNotOnTheCub) << "the leg on from here walks over the cub";
    closest = std::min(closest, leg);
  }
  EXPECT_LE(closest, kClosest) << "the hyena never comes up to the cub";
}

}  // namespace
}  // namespace jp::test
