// The shape every story level's mission controller shares: numbered
// instructions as permanent prompts, the task reward panel that stops the game
// until the player closes it, and the level's cut scenes on request. Each
// mission sets its own delays and adds its own steps around the shared ones.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace jp {

class GameManager;
class UiManager;

class MissionController : public Component {
 public:
  // Seconds of game time a mission waits before each shared step.
  struct Delays {
    float prompt;    // before an instruction shows
    float reward;    // between RewardPanel and the panel showing
    float cutScene;  // before a requested cut scene starts
  };

  // Hides the gameplay panel now and, `reward` seconds later, shows the task
  // reward panel and stops the game (time scale 0). A call while a showing is
  // on its way adds no second one.
  void RewardPanel();

 protected:
  explicit MissionController(Delays delays) : delays_(delays) {}

  // The instruction `index` of `texts` as a prompt that stays up; an index
  // outside the list shows nothing and returns false.
  bool ShowInstruction(const std::vector<std::string>& texts, int index);
  void ShowInstructionText(std::string_view message);
  // Cut scene `index` of the level after the mission's cut-scene delay; the
  // gameplay panel goes at once.
  void OpenCutScene(int index);

  // Member steps of the panel's second half: before the panel shows, right after
  // it shows (time still runs), and once time has stopped.
  virtual void BeforePanelShows() {}
  virtual void AfterPanelShows() {}
  virtual void AfterTimeStops() {}

  // The running level's controller and screens; null (with a warning) without them.
  GameManager* Level() const;
  UiManager* Screens() const;
  void SwitchGamePlayPanel(bool on) const;

  Ref<Button> Cross;  // the task reward panel's close button, set by RewardPanel

 private:
  void PanelShow();

  Delays delays_;
};

}  // namespace jp
