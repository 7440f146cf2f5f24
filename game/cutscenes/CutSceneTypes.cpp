// Scene-file names, fields and event operations of the cut scenes and the typewriter story text.
#include "game/cutscenes/CutSceneTypes.h"

#include "engine/content/Registry.h"
#include "game/cutscenes/CutSceneController.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/cutscenes/TypeText.h"

namespace jp {

// Binds the names used in scene files to the members of the cut scene classes: fields are filled
// from the file, operations are called by scene events. The strings are the contract with the
// content, so a member can be renamed freely but its string cannot.
void RegisterCutSceneTypes(ComponentRegistry& registry) {
  registry.Add<CutSceneManager>("CutSceneManager")
      .Field("CurrentCutSceneIndex", &CutSceneManager::CurrentCutSceneIndex)
      .Field("AllCutScenes", &CutSceneManager::AllCutScenes);
  // StoryIndex is not offered as a field, so the story starts from its default of 0. Initialize is
  // no operation here because the first run calls it.
  registry.Add<CutSceneController>("CutSceneController")
      .Field("IsShowCutSceneStoryPanel", &CutSceneController::IsShowCutSceneStoryPanel)
      .Field("IsStartUpCutScene", &CutSceneController::IsStartUpCutScene)
      .Field("IsLevelCompleteCutScene", &CutSceneController::IsLevelCompleteCutScene)
      .Field("CutSceneStory", &CutSceneController::CutSceneStory)
      .Op("SetCutSceneStoryText", &CutSceneController::SetCutSceneStoryText)
      .Op("DestroyCutScene", &CutSceneController::DestroyCutScene);
  // Initialize takes the label's present text, while StartDialog types the text taken earlier once
  // more.
  registry.Add<TypeText>("TypeText")
      .Field("IsInitializeOnEnable", &TypeText::IsInitializeOnEnable)
      .Field("ignoreTimeScale", &TypeText::ignoreTimeScale)
      .Field("delayTime", &TypeText::delayTime)
      .Op("Initialize", &TypeText::Initialize)
      .Op("StartDialog", &TypeText::StartDialog);
}

}  // namespace jp
