// The leap mission.
#include "game/missions/LeapManager.h"

#include "engine/core/World.h"
#include "game/missions/MissionScreens.h"
#include "game/play/GameManager.h"
#include "game/play/Switch.h"
#include "game/play/UiManager.h"

namespace jp {

namespace {
constexpr float kPromptDelay = 2;
constexpr float kPromptStay = 4;
constexpr float kCutSceneDelay = 0.5f;
}  // namespace

void LeapManager::ShowPromptMessage(int index) {
  GameManager* gm = GameManager::Instance.Get();
  // The negative test comes first because the index is later cast to an unsigned type. With three
  // messages, 0 to 2 are accepted; anything else is ignored without a warning.
  if (!gm || index < 0 || index >= static_cast<int>(PromptMessages.size())) return;
  StartRoutine(gm->ShowPrompt(PromptMessages[static_cast<std::size_t>(index)], true, false, kPromptDelay, kPromptStay));
}

// The helper stores the close button in Cross and locks it, then calls PanelShow after its delay.
void LeapManager::RewardPanel() { OpenTaskRewardPanel(*this, Cross, [this] { PanelShow(); }); }

void LeapManager::PanelShow() {
  UiManager* ui = MissionScreens();
  if (!ui) return;
  SetActive(ui->AdPopUp.TaskCompleteRewardPanel, true, *ui, "AdPopUp.TaskCompleteRewardPanel");
  // A delayed call of 0 s runs at the next frame although game time stops now.
  Invoke("UnHideGamePlay", 0, [this] { UnHideGamePlay(); });
  GetWorld().time.SetTimeScale(0);
}

// The cut scene waits half a second, but the gameplay panel disappears immediately.
void LeapManager::CutScene(int x) {
  if (GameManager* gm = GameManager::Instance.Get()) StartRoutine(gm->ShowCutScene(x, kCutSceneDelay));
  HideGamePlay();
}

void LeapManager::HideGamePlay() {
  if (UiManager* ui = MissionScreens()) SetActive(ui->gamePlay.GamePlaypanel, false, *ui, "gamePlay.GamePlaypanel");
}

// PanelShow schedules this for the next frame, so the gameplay panel returns while the reward
// panel is still up and time is stopped.
void LeapManager::UnHideGamePlay() {
  if (UiManager* ui = MissionScreens()) SetActive(ui->gamePlay.GamePlaypanel, true, *ui, "gamePlay.GamePlaypanel");
}

}  // namespace jp
