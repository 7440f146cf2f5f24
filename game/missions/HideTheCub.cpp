// The hide-the-cub mission.
#include "game/missions/HideTheCub.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/missions/MissionScreens.h"
#include "game/play/GameManager.h"
#include "game/play/Switch.h"
#include "game/play/UiManager.h"

namespace jp {

Ref<HideTheCub> HideTheCub::Instance;

namespace {
constexpr const char* kOpeningWarning = "Look around Hyena is Coming Toward you";
constexpr float kPromptDelay = 1;
constexpr float kPromptStay = 4;
constexpr int kLionKingCutScene = 1;
constexpr float kLionKingCutSceneDelay = 0.5f;
}  // namespace

void HideTheCub::OnCreate() {
  Instance = this;
  UiManager* ui = MissionScreens();
  Object* call = ui ? Require(ui->gamePlay.CallButton, *ui, "gamePlay.CallButton") : nullptr;
  CallButton = call ? call->GetComponent<Button>() : nullptr;
  if (!CallButton) return;
  const Ref<HideTheCub> self(this);
  callToken_ = CallButton->onClick.AddListener([self](const Argument&) {
    if (HideTheCub* mission = self.Get()) mission->LionKingCall();
  });
}

void HideTheCub::OnDestroyed() {
  // The call button outlives the level's content; it must not call a mission that is gone.
  if (Button* button = CallButton.Get(); button && callToken_) button->onClick.RemoveListener(callToken_);
}

void HideTheCub::OnFrame() {
  // The call key (C, gamepad Y) presses the call button; Press does nothing while it is not shown.
  if (const Input* input = GetWorld().GetService<Input>(); input && input->GetActionDown("Call"))
    if (Button* call = CallButton.Get()) call->Press();
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->IsLevelStart) return;
  ShowPromptMessage(kOpeningWarning);
  GetLog().Info("01");
  gm->IsLevelStart = false;
}

void HideTheCub::ShowPromptMessage(std::string message) {
  if (GameManager* gm = GameManager::Instance.Get())
    StartRoutine(gm->ShowPrompt(std::move(message), true, false, kPromptDelay, kPromptStay));
}

void HideTheCub::LionKingCall() {
  IsCalled = true;
  if (GameManager* gm = GameManager::Instance.Get())
    StartRoutine(gm->ShowCutScene(kLionKingCutScene, kLionKingCutSceneDelay));
}

void HideTheCub::HideGamePlayButtons() {
  if (UiManager* ui = MissionScreens()) SetActive(ui->gamePlay.GamePlaypanel, false, *ui, "gamePlay.GamePlaypanel");
}

void HideTheCub::RewardPanel() { OpenTaskRewardPanel(*this, Cross, [this] { PanelShow(); }); }

void HideTheCub::PanelShow() {
  UiManager* ui = MissionScreens();
  if (!ui) return;
  SetActive(ui->gamePlay.CallButton, true, *ui, "gamePlay.CallButton");
  SetActive(ui->AdPopUp.TaskCompleteRewardPanel, true, *ui, "AdPopUp.TaskCompleteRewardPanel");
  GetWorld().time.SetTimeScale(0);
}

}  // namespace jp
