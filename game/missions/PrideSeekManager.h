// The pride seek: instructions, cut scenes, the gameplay panel and the reward
// panel on the level content's request; the gameplay panel returns 1 s of play
// after the reward panel has closed.
#pragma once

#include <string>
#include <vector>

#include "game/missions/MissionController.h"

namespace jp {

class PrideSeekManager : public MissionController {
 public:
  std::vector<std::string> PromptMessages;  // instructions, by ShowPromptMessage's index

  PrideSeekManager() : MissionController({.prompt = 1, .reward = 1, .cutScene = 2}) {}

  void ShowPromptMessage(int index) { ShowInstruction(PromptMessages, index); }
  void CutScene(int index) { OpenCutScene(index); }
  void HideGamePlay() { SwitchGamePlayPanel(false); }
  void UnHideGamePlay() { SwitchGamePlayPanel(true); }

 protected:
  // Counted in game time, so it runs 1 s after play resumes.
  void AfterPanelShows() override {
    Invoke("UnHideGamePlay", 1, [this] { UnHideGamePlay(); });
  }
};

}  // namespace jp
