// The leap: numbered instructions, cut scenes, the gameplay panel and the task
// reward panel on the level content's request. With the reward panel open the
// game stands still, yet the gameplay panel comes back at the next frame.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace jp {

class LeapManager : public Component {
 public:
  std::vector<std::string> PromptMessages;  // instructions, by ShowPromptMessage's index

  // Entry `index` as a prompt that stays until replaced, 2 s of game time from
  // now; an index outside the list shows nothing.
  void ShowPromptMessage(int index);
  // Hides the gameplay panel; a second later shows the task reward panel and
  // stops the game until the panel is closed.
  void RewardPanel();
  // Cut scene `x` of the level half a second from now; the gameplay panel goes at once.
  void CutScene(int x);
  void HideGamePlay();
  void UnHideGamePlay();

 private:
  void PanelShow();

  Ref<Button> Cross;
};

}  // namespace jp
