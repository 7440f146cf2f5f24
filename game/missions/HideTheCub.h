// Hide the cub: the warning that a hyena is coming shows when the level starts
// (and the level-start flag is consumed), and the gameplay call button calls
// the lion king, whose cut scene opens half a second later.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/missions/MissionController.h"

namespace jp {

class HideTheCub : public MissionController {
 public:
  static Ref<HideTheCub> Instance;  // the controller of the running level

  // True once the player has called the lion king, for the rest of the level;
  // the hyena and the lion king read it every frame.
  bool IsCalled = false;

  HideTheCub() : MissionController({.prompt = 1, .reward = 1, .cutScene = 0.5f}) {}

  // Sets Instance and binds the gameplay call button to LionKingCall.
  void OnCreate() override;
  void OnDestroyed() override;
  // At the level's start: the warning, and IsLevelStart is cleared again.
  // The call key presses the call button while it is shown.
  void OnFrame() override;

  void ShowPromptMessage(const std::string& message) { ShowInstructionText(message); }
  void LionKingCall();
  void HideGamePlayButtons() { SwitchGamePlayPanel(false); }

 protected:
  void BeforePanelShows() override;

 private:
  Ref<Button> CallButton;
  int callToken_ = 0;
};

}  // namespace jp
