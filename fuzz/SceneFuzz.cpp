// Scene files as the game loads them: every component and asset type registered, the
// shipped templates and data assets reachable by name, the input as the scene file.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "fuzz/FuzzEntry.h"
#include "game/art/GameTextures.h"

#ifndef JP_SOURCE_CONTENT_DIR
#define JP_SOURCE_CONTENT_DIR "content"
#endif

namespace {

namespace fs = std::filesystem;

// A content folder of our own in which scenes/fuzz.json is the input and every other
// folder is the real content's.
struct Fixture {
  fs::path root;
  jp::TextureLibrary textures;
  jp::ComponentRegistry registry;
  std::unique_ptr<jp::Content> content;
  jp::World world;

  Fixture() {
    root = fs::temp_directory_path() / ("jp-fuzz-scene-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    for (const auto& entry : fs::directory_iterator(JP_SOURCE_CONTENT_DIR)) {
      const fs::path link = root / entry.path().filename();
      std::error_code ec;
      if (entry.path().filename() != "scenes" && !fs::exists(fs::symlink_status(link, ec)))
        fs::create_directory_symlink(fs::absolute(entry.path()), link, ec);
    }
    jp::AddGameTextures(textures);
    jp::RegisterAllTypes(registry, textures);
    content = std::make_unique<jp::Content>(root, registry);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture f;
  {
    std::ofstream out(f.root / "scenes" / "fuzz.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::vector<std::unique_ptr<jp::Object>> roots;
  std::string error;
  f.content->BuildSceneFile("scenes/fuzz.json", f.world, roots, error);
  return 0;
}
