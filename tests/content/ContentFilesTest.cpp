// Every template and level file under content/ builds with the game's own types,
// so a prop template that no level uses yet cannot rot unnoticed.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/App.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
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

}  // namespace
}  // namespace jp::test
