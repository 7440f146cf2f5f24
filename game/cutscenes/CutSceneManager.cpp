// Cut-scene switching.
#include "game/cutscenes/CutSceneManager.h"

#include "engine/core/Log.h"
#include "game/cutscenes/CutSceneController.h"
#include "game/play/GameManager.h"
#include "game/play/Switch.h"
#include "game/play/UiManager.h"

namespace jp {

Object* CutSceneManager::CutSceneAt(int index) {
  // The range is tested before the element is read, and an empty reference counts as missing too,
  // so callers need only one null check.
  if (index < 0 || index >= static_cast<int>(AllCutScenes.size()) || !AllCutScenes[index]) {
    GetLog().Warning("object " + GetObject().Path() + ", field AllCutScenes: no cut scene " + std::to_string(index));
    return nullptr;
  }
  return AllCutScenes[index].Get();
}

bool CutSceneManager::IsShowing() const {
  // Repeats the checks of CutSceneAt without its warning, so asking with an unusable index stays
  // quiet.
  const int i = CurrentCutSceneIndex;
  return i >= 0 && i < static_cast<int>(AllCutScenes.size()) && AllCutScenes[i] && AllCutScenes[i]->ActiveInHierarchy();
}

Routine CutSceneManager::EnableCutScene(int index) {
  // Stored before the wait and before the index is checked, so CurrentCutScene already reports the
  // new scene while it is still off.
  CurrentCutSceneIndex = index;
  GetLog().Info("Enable CutScene");
  co_await WaitSeconds(0);
  if (Object* cut = CutSceneAt(index)) cut->SetActive(true);
}

Routine CutSceneManager::DisableCutScene(int index) {
  GetLog().Info("Disable CutScene");
  co_await WaitSeconds(0);
  if (Object* cut = CutSceneAt(index)) {
    if (CutSceneController* controller = cut->GetComponent<CutSceneController>()) controller->DestroyCutScene();
    else GetLog().Warning("cut scene " + cut->Path() + " carries no CutSceneController");
  }
  // Runs even when the cut scene or its controller was not found, so the gameplay panel still
  // comes back.
  if (GameManager* gm = GameManager::Instance.Get())
    if (UiManager* ui = gm->uiManager.Get()) SetActive(ui->gamePlay.GamePlaypanel, true, *ui, "gamePlay.GamePlaypanel");
}

}  // namespace jp
