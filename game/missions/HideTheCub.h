// The hide-the-cub mission: the warning that a hyena is coming when the level
// starts (the level-start flag is consumed), and the gameplay call button that
// calls the lion king, whose cut scene opens half a second later. The hyena and
// the lion king watch IsCalled.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace jp {

class HideTheCub : public Component {
 public:
  // The controller of the running level; reads as empty once its level is gone.
  static Ref<HideTheCub> Instance;
  // True once the player has called the lion king; never set back during the level.
  bool IsCalled = false;

  // Sets Instance and binds the gameplay call button to LionKingCall.
  void OnCreate() override;
  void OnDestroyed() override;
  // At the level's start: the warning, and IsLevelStart is cleared again.
  // The call key presses the call button while it is shown.
  void OnFrame() override;

  // A prompt that stays until another replaces it, a second of game time from now.
  void ShowPromptMessage(std::string message);
  void LionKingCall();
  void HideGamePlayButtons();
  // Hides the gameplay panel; a second later shows the call button and the
  // task reward panel and stops the game until the panel is closed.
  void RewardPanel();

 private:
  void PanelShow();

  Ref<Button> CallButton;
  Ref<Button> Cross;
  int callToken_ = 0;
};

}  // namespace jp
