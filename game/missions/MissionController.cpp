// The mission controllers' shared steps.
#include "game/missions/MissionController.h"

#include "engine/core/World.h"
#include "game/play/GameManager.h"
#include "game/play/Switch.h"
#include "game/play/UiManager.h"

namespace jp {

namespace {
// Every instruction stays up until the next prompt replaces it.
constexpr bool kPermanent = true;
constexpr bool kShowAndHide = false;
constexpr float kStayTime = 4;
}  // namespace

GameManager* MissionController::Level() const {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm) GetLog().WarningOnce("mission-no-level", "object " + GetObject().Path() + ": no GameManager in the scene");
  return gm;
}

UiManager* MissionController::Screens() const {
  GameManager* gm = Level();
  return gm ? Require(gm->uiManager, *gm, "uiManager") : nullptr;
}

void MissionController::SwitchGamePlayPanel(bool on) const {
  if (UiManager* ui = Screens()) SetActive(ui->gamePlay.GamePlaypanel, on, *ui, "gamePlay.GamePlaypanel");
}

bool MissionController::ShowInstruction(const std::vector<std::string>& texts, int index) {
  if (index < 0 || index >= static_cast<int>(texts.size())) {
    GetLog().Warning("object " + GetObject().Path() + ": no instruction " + std::to_string(index));
    return false;
  }
  ShowInstructionText(texts[index]);
  return true;
}

void MissionController::ShowInstructionText(std::string_view message) {
  if (GameManager* gm = Level())
    StartRoutine(gm->ShowPrompt(message, kPermanent, kShowAndHide, delays_.prompt, kStayTime));
}

void MissionController::OpenCutScene(int index) {
  if (GameManager* gm = Level()) StartRoutine(gm->ShowCutScene(index, delays_.cutScene));
  SwitchGamePlayPanel(false);
}

void MissionController::RewardPanel() {
  SwitchGamePlayPanel(false);
  UiManager* ui = Screens();
  if (!ui) return;
  Cross = ui->AdPopUp.TaskCompleteCross;
  Button* cross = Require(Cross, *ui, "AdPopUp.TaskCompleteCross");
  if (!cross) return;
  cross->SetInteractable(false);  // the reward's cash effect unlocks it when its coins have landed
  // One showing per request in flight: a second one, due while the game stands
  // still, would reopen the panel just after the player closed it.
  if (!IsInvoking("PanelShow")) Invoke("PanelShow", delays_.reward, [this] { PanelShow(); });
}

void MissionController::PanelShow() {
  BeforePanelShows();
  UiManager* ui = Screens();
  if (!ui || !SetActive(ui->AdPopUp.TaskCompleteRewardPanel, true, *ui, "AdPopUp.TaskCompleteRewardPanel")) return;
  AfterPanelShows();
  GetWorld().time.SetTimeScale(0);
  AfterTimeStops();
}

}  // namespace jp
