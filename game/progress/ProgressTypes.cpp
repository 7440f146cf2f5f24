// Scene-file names and fields of the data assets.
#include "game/progress/ProgressTypes.h"

#include "engine/content/Registry.h"
#include "game/progress/Character.h"
#include "game/progress/GameSettings.h"
#include "game/progress/LevelManager.h"
#include "game/progress/TextSizeSetting.h"

namespace jp {

// Ties the names used in scene files to C++ types, members and operations, with one chain of calls
// on the given registry for each type. The plain data structs go in as assets, while
// TextSizeSetting is a Component and goes in through Add.
void RegisterProgressTypes(ComponentRegistry& registry) {
  registry.AddAsset<Character>("Character")
      .Field("CharacterName", &Character::CharacterName)
      .Field("ID", &Character::ID)
      .Field("CharacterPrefab", &Character::CharacterPrefab)
      .Field("CharacterPrice", &Character::CharacterPrice)
      .Field("CharacterFace", &Character::CharacterFace)
      .Field("Feature1", &Character::Feature1)
      .Field("Feature2", &Character::Feature2)
      .Field("Feature3", &Character::Feature3);
  // The quoted names are separate from the member names, so renaming a member here does not rename
  // it in the data.
  registry.AddAsset<LevelManager>("LevelManager")
      .Field("IsCutSceneEnableAtStartUp", &LevelManager::IsCutSceneEnableAtStartUp)
      .Field("IsCutSceneEnableAtLevelComplete", &LevelManager::IsCutSceneEnableAtLevelComplete)
      .Field("levelPreb", &LevelManager::levelPreb)
      .Field("totalTarget", &LevelManager::totalTarget)
      .Field("LevelDescription", &LevelManager::LevelDescription);
  // The strings must keep the spelling the data uses, odd or not.
  registry.AddAsset<GameSettings>("GameSettings")
      .Field("IsLeaderBoardEnableDuringGamePlay", &GameSettings::IsLeaderBoardEnableDuringGamePlay)
      .Field("IsLeaderBoardEnableAtLevelComplete", &GameSettings::IsLeaderBoardEnableAtLevelComplete)
      .Field("IsShowCharacterSelectionBottomFaces", &GameSettings::IsShowCharacterSelectionBottomFaces)
      .Field("IsTutorialCompletedForTestingOnly", &GameSettings::IsTutorialCompletedForTestingOnly)
      .Field("IsAllLevelsCompeletedForTestingOnly", &GameSettings::IsAllLevelsCompeletedForTestingOnly);
  // SetTextSize is bound as an operation; it checks its own range, so a wrong number from a panel
  // is logged and dropped.
  registry.Add<TextSizeSetting>("TextSizeSetting")
      .Field("Marks", &TextSizeSetting::Marks)
      .Op("SetTextSize", &TextSizeSetting::SetTextSize);
}

}  // namespace jp
