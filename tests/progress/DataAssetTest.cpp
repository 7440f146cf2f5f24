// Data assets: defaults of a new record and loading from files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "game/progress/Character.h"
#include "game/progress/GameSettings.h"
#include "game/progress/LevelManager.h"
#include "game/progress/ProgressTypes.h"

namespace jp {
namespace {

// Writes small JSON files into a temporary directory and loads them through a Content rooted
// there, checking the typed records and error texts that come back. The constructor creates the
// directory and registers the progress types, so both must be done before a test's first load.
// Write puts a file under the name that LoadAsset is then given, and a failed load leaves its
// reason in the shared error string.
class DataAssetTest : public ::testing::Test {
 protected:
  // The process id in the directory name keeps test processes running at the same time out of each
  // other's files.
  DataAssetTest() : dir(std::filesystem::temp_directory_path() / ("jp-assets-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir);
    RegisterProgressTypes(registry);
  }
  ~DataAssetTest() override { std::filesystem::remove_all(dir); }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next load reads it.
  void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }

  std::filesystem::path dir;
  ComponentRegistry registry;
  // Members are built in declaration order, so dir and registry must stay above content, which
  // takes both.
  Content content{dir, registry};
  std::string error;
};

TEST_F(DataAssetTest, NewRecordsCarryTheirDefaults) {
  Write("c.json", R"({"type": "Character"})");
  Write("l.json", R"({"type": "LevelManager"})");
  Write("g.json", R"({"type": "GameSettings"})");
  auto c = content.LoadAsset<Character>("c.json", error);
  auto l = content.LoadAsset<LevelManager>("l.json", error);
  auto g = content.LoadAsset<GameSettings>("g.json", error);
  ASSERT_TRUE(c && l && g) << error;
  EXPECT_EQ(c->CharacterName, "Character Name");
  EXPECT_EQ(c->CharacterPrice, 100);
  EXPECT_EQ(c->ID, 0);
  EXPECT_EQ(c->Feature1 + c->Feature2 + c->Feature3, 0.0f);
  EXPECT_FALSE(l->IsCutSceneEnableAtStartUp);
  EXPECT_FALSE(l->IsCutSceneEnableAtLevelComplete);
  EXPECT_EQ(l->totalTarget, 0);
  EXPECT_TRUE(g->IsLeaderBoardEnableDuringGamePlay);
  EXPECT_TRUE(g->IsLeaderBoardEnableAtLevelComplete);
  EXPECT_TRUE(g->IsShowCharacterSelectionBottomFaces);
  EXPECT_FALSE(g->IsTutorialCompletedForTestingOnly);
  EXPECT_FALSE(g->IsAllLevelsCompeletedForTestingOnly);
}

TEST_F(DataAssetTest, FieldsLoadAndMistakesAreNamed) {
  Write("t.json", R"({"object": {"name": "Lion"}})");
  Write("c.json", R"({"type": "Character", "fields": {"CharacterName": "Lioness", "ID": 1, "CharacterPrice": 250,
    "CharacterPrefab": "t.json", "Feature2": 0.5}})");
  auto c = content.LoadAsset<Character>("c.json", error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->CharacterName, "Lioness");
  EXPECT_EQ(c->CharacterPrice, 250);
  ASSERT_TRUE(c->CharacterPrefab);
  // The prefab is named after its asset path, not after the "Lion" inside the file.
  EXPECT_EQ(c->CharacterPrefab->Name(), "t.json");

  Write("bad.json", R"({"type": "LevelManager", "fields": {"totalTargets": 3}})");
  EXPECT_FALSE(content.LoadAsset<LevelManager>("bad.json", error));
  EXPECT_EQ(error, "asset bad.json, field totalTargets: LevelManager has no field totalTargets");
  // A valid Character file requested as a LevelManager yields null, and the new message replaces
  // the previous one in error.
  EXPECT_FALSE(content.LoadAsset<LevelManager>("c.json", error));
  EXPECT_EQ(error, "asset c.json: expected an asset of type LevelManager, found Character");
}

}  // namespace
}  // namespace jp
