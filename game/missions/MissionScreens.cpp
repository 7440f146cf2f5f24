// The missions' shared screen steps.
#include "game/missions/MissionScreens.h"

#include "game/play/GameManager.h"
#include "game/play/Switch.h"
#include "game/play/UiManager.h"

namespace jp {

namespace {
constexpr float kRewardDelay = 1;  // game seconds between the request and the panel
}  // namespace

UiManager* MissionScreens() {
  GameManager* gm = GameManager::Instance.Get();
  return gm ? gm->uiManager.Get() : nullptr;
}

void OpenTaskRewardPanel(Component& mission, Ref<Button>& cross, std::function<void()> panelShow) {
  UiManager* ui = MissionScreens();
  if (!ui) return;
  SetActive(ui->gamePlay.GamePlaypanel, false, *ui, "gamePlay.GamePlaypanel");
  cross = ui->AdPopUp.TaskCompleteCross;
  if (Button* button = Require(cross, *ui, "AdPopUp.TaskCompleteCross")) button->interactable = false;
  mission.Invoke("PanelShow", kRewardDelay, std::move(panelShow));
}

}  // namespace jp
