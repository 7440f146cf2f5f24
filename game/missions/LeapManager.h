// The leap: instructions, cut scenes, the gameplay panel and the reward panel on
// the level content's request; the gameplay panel comes back at the next frame,
// with the reward panel still open.
#pragma once

#include <string>
#include <vector>

#include "game/missions/MissionController.h"

namespace jp {

class LeapManager : public MissionController {
 public:
  std::vector<std::string> PromptMessages;  // instructions, by ShowPromptMessage's index

  LeapManager() : MissionController({.prompt = 2, .reward = 1, .cutScene = 0.5f}) {}

  void ShowPromptMessage(int index) { ShowInstruction(PromptMessages, index); }
  void CutScene(int x) { OpenCutScene(x); }
  void HideGamePlay() { SwitchGamePlayPanel(false); }
  void UnHideGamePlay() { SwitchGamePlayPanel(true); }

 protected:
  void AfterPanelShows() override {
    Invoke("UnHideGamePlay", 0, [this] { UnHideGamePlay(); });
  }
};

}  // namespace jp
