// The hide-the-cub mission.
#include "game/missions/HideTheCub.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/play/GameManager.h"
#include "game/play/Switch.h"
#include "game/play/UiManager.h"

namespace jp {

Ref<HideTheCub> HideTheCub::Instance;

namespace {
constexpr const char* kOpeningWarning = "Look around Hyena is Coming Toward you";
constexpr int kLionKingCutScene = 1;
constexpr float kLionKingCutSceneDelay = 0.5f;
}  // namespace

void HideTheCub::OnCreate() {
  Instance = this;
  UiManager* ui = Screens();
  Object* call = ui ? Require(ui->gamePlay.CallButton, *ui, "gamePlay.CallButton") : nullptr;
  CallButton = call ? call->GetComponent<Button>() : nullptr;
  if (!CallButton) {
    if (call) MissingReference(*ui, "gamePlay.CallButton (a Button on it)");
    return;
  }
  const Ref<HideTheCub> self(this);
  callToken_ = CallButton->onClick.AddListener([self](const Argument&) {
    if (HideTheCub* mission = self.Get()) mission->LionKingCall();
  });
}

void HideTheCub::OnDestroyed() {
  // The call button outlives a level that is swapped out; it must not call a gone mission.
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

void HideTheCub::LionKingCall() {
  IsCalled = true;
  if (GameManager* gm = Level()) StartRoutine(gm->ShowCutScene(kLionKingCutScene, kLionKingCutSceneDelay));
}

void HideTheCub::BeforePanelShows() {
  if (UiManager* ui = Screens()) SetActive(ui->gamePlay.CallButton, true, *ui, "gamePlay.CallButton");
}

}  // namespace jp
