// A cut scene's hold on the screen.
#include "game/cutscenes/CutSceneController.h"

#include "engine/core/Log.h"
#include "game/cutscenes/TypeText.h"
#include "game/play/GameManager.h"
#include "game/play/Switch.h"
#include "game/play/UiManager.h"
#include "game/progress/PlayerPrefsManager.h"
#include "game/tutorial/TutorialGamePlay.h"

namespace jp {

namespace {
// Takes the screen over on the first run and hands it back in DestroyCutScene, working on the
// screens that GameManager holds. Initialize turns the player camera and play panel off and the
// skip button on; the story text then advances one line per SetCutSceneStoryText call.
// DestroyCutScene chooses what opens next, and DisableCutscene finishes after a short wait by
// restoring the camera and switching this object off.
void SetLabel(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.Get()) t->SetText(text);
}
// An unset reference counts as off; the object's own switch is read, not its parents'.
bool IsOn(const Ref<Object>& o) { return o && o->ActiveSelf(); }
}  // namespace

void CutSceneController::Initialize() {
  GameManager* gm = GameManager::Instance.Get();
  UiManager* ui = GameManager::CurrentScreens();
  if (!gm || !ui) return;
  gm->IsActivatePlayerCamera(false);
  if (!IsOn(ui->gamePlay.FadePanel)) gm->ShowFadePanel(true);
  if (IsShowCutSceneStoryPanel) SetActive(ui->CutSceneStoryPanel, true, *ui, "CutSceneStoryPanel");
  SetActive(ui->gamePlay.SkipCutSceneButton, true, *ui, "gamePlay.SkipCutSceneButton");
  SetActive(ui->gamePlay.GamePlaypanel, false, *ui, "gamePlay.GamePlaypanel");
  if (TutorialGamePlay* tutorial = dynamic_cast<TutorialGamePlay*>(gm->tutorialGamePlay.Get()))
    if (IsOn(tutorial->TutorialPanel)) tutorial->TutorialPanel->SetActive(false);
  SetLabel(ui->CutSceneStoryText, "");
  // A standing instruction belongs to play; over the cut scene it would cover the story.
  StartRoutine(gm->ShowPrompt("", false, false, 0, 0));
}

// StoryIndex advances even when no label could be filled, so that line is skipped. With two lines,
// the third call leaves the second on screen and moves the index to 3.
void CutSceneController::SetCutSceneStoryText() {
  if (!IsShowCutSceneStoryPanel) return;
  if (StoryIndex < static_cast<int>(CutSceneStory.size())) {
    if (UiManager* ui = GameManager::CurrentScreens()) {
      SetLabel(ui->CutSceneStoryText, CutSceneStory[StoryIndex]);
      // The text must be set first, because the typewriter takes its text from the label. Without
      // a TypeText the whole line shows at once.
      if (Text* label = ui->CutSceneStoryText.Get())
        if (TypeText* typewriter = label->GetObject().GetComponent<TypeText>()) typewriter->Initialize();
    }
  }
  StoryIndex += 1;
}

void CutSceneController::DestroyCutScene() {
  GameManager* gm = GameManager::Instance.Get();
  UiManager* ui = GameManager::CurrentScreens();
  if (!gm || !ui) return;
  if (!IsOn(ui->gamePlay.FadePanel)) gm->ShowFadePanel(true);
  SetActive(ui->CutSceneStoryPanel, false, *ui, "CutSceneStoryPanel");
  SetActive(ui->gamePlay.SkipCutSceneButton, false, *ui, "gamePlay.SkipCutSceneButton");
  // The first match wins: a scene flagged as both start-up and level-complete opens the level
  // description only. The tutorial state matters only when neither flag is set.
  if (IsStartUpCutScene) {
    SetActive(ui->LevelDescriptionPanel, true, *ui, "LevelDescriptionPanel");
  } else if (IsLevelCompleteCutScene) {
    GetLog().Info("levelcomplete cutsceene");
    StartRoutine(gm->LevelComplete(0));
  } else if (PlayerPrefsManager::IsTutorialCompleted() == 1) {
    SetActive(ui->gamePlay.GamePlaypanel, true, *ui, "gamePlay.GamePlaypanel");
  } else if (TutorialGamePlay* tutorial = dynamic_cast<TutorialGamePlay*>(gm->tutorialGamePlay.Get())) {
    SetActive(tutorial->TutorialPanel, true, *tutorial, "TutorialPanel");
  }
  StartRoutine(DisableCutscene(0.15f));
}

Routine CutSceneController::DisableCutscene(float delay) {
  co_await WaitSeconds(delay);
  // Screens and manager are looked up again because either may have gone during the wait.
  if (UiManager* ui = GameManager::CurrentScreens()) SetLabel(ui->CutSceneStoryText, "");
  if (GameManager* gm = GameManager::Instance.Get()) gm->IsActivatePlayerCamera(true);
  GetObject().SetActive(false);
}

}  // namespace jp
