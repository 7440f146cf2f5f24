// Every template and level file under content/ builds with the game's own types,
// so a prop template that no level uses yet cannot rot unnoticed; and the leaves of
// every level are kept clear by the follow camera.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/App.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/art/GameTextures.h"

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

}  // namespace
}  // namespace jp::test
