// One cut scene: takes the screen over when it first shows and gives it back at its end.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace jp {

class CutSceneController : public Component {
 public:
  bool IsShowCutSceneStoryPanel = true;
  bool IsStartUpCutScene = false;
  bool IsLevelCompleteCutScene = false;
  std::vector<std::string> CutSceneStory;  // story lines in the order they are shown
  int StoryIndex = 0;                      // next story line; never reset

  void OnFirstRun() override { Initialize(); }
  void Initialize();
  void SetCutSceneStoryText();
  void DestroyCutScene();

 private:
  Routine DisableCutscene(float delay);
};

}  // namespace jp
