// Offer pop-ups.
#include "game/rewards/PopUpManager.h"

#include "engine/core/Log.h"
#include "game/play/GameManager.h"
#include "game/play/Switch.h"
#include "game/play/UiManager.h"

namespace jp {


void PopUpManager::OnFirstRun() {
  // When the screens exist, their panels replace whatever the scene file assigned; otherwise the
  // assigned ones stay in use.
  if (UiManager* ui = GameManager::CurrentScreens()) {
    PathAdPopUp = ui->AdPopUp.PathAdpanel;
    CoinsAdPopUp = ui->AdPopUp.TaskCompleteRewardPanel;
  }
}

Routine PopUpManager::ShowPathAdPopup() {
  // Only YesBtnfn sets this flag, so a player who declines can be shown the offer again.
  if (isPopUpShow) co_return;
  co_await WaitSeconds{0};
  if (SetActive(PathAdPopUp, true, *this, "PathAdPopUp")) GetLog().Info("Popup shown!");
}

void PopUpManager::YesBtnfn() {
  isPopUpShow = true;
  if (UiManager* ui = GameManager::CurrentScreens()) {
    SetActive(ui->gamePlay.PathOnButton, true, *ui, "gamePlay.PathOnButton");
    SetActive(ui->gamePlay.PathAdButton, false, *ui, "gamePlay.PathAdButton");
  }
}

void PopUpManager::NoBtnfn() { SetActive(PathAdPopUp, false, *this, "PathAdPopUp"); }

void PopUpManager::Collide() {
  SetActive(CoinsAdPopUp, false, *this, "CoinsAdPopUp");
  Invoke("Delay", 0, [this] { StartRoutine(EarnCoinsAdPopup()); });
}

Routine PopUpManager::EarnCoinsAdPopup() {
  GameManager* gm = GameManager::Instance.Get();
  // The flag belongs to the game manager, not to this component, so other code that sets it also
  // ends the offer.
  if (!gm || gm->IsTaskComplete) co_return;
  co_await WaitSeconds{0};
  if (SetActive(CoinsAdPopUp, true, *this, "CoinsAdPopUp")) GetLog().Info("Popup shown!");
  // Fetched again because the manager may have gone during the wait, which would leave the earlier
  // pointer dangling.
  if (GameManager* again = GameManager::Instance.Get()) again->IsTaskComplete = true;
}

}  // namespace jp
