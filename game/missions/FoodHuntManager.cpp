// The food-hunt mission.
#include "game/missions/FoodHuntManager.h"

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/animal/AnimalController.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenAnimation.h"
#include "game/missions/EatFruit.h"
#include "game/play/GameManager.h"
#include "game/play/Switch.h"
#include "game/play/UiManager.h"

namespace jp {

// Runs the food hunt from the first fruit to the opened way on. The eat key presses the on-screen
// button, GameManager's PlayerEat command calls PlayerEat here, and that passes the nearest fruit
// in reach to EatFruit::Eat. From the fifth fruit on, each fruit starts ShowCutScene, but
// wayOpened_ lets OpenTheWay run for the first of them alone. Instance is set in OnCreate, and the
// fruits find the counter through it.
Ref<FoodHuntManager> FoodHuntManager::Instance;
bool FoodHuntManager::IsCounter = true;

namespace {
constexpr float kInstructionPanelStay = 5;
constexpr float kCutSceneRoutineWait = 0.3f;
constexpr float kPathDelay = 0.1f;
constexpr int kCutSceneIndex = 2;
constexpr float kCutSceneDelay = 0.5f;
}  // namespace

void FoodHuntManager::OnFirstRun() {
  if (UiManager* ui = Screens())
    if (Text* counter = Require(ui->gamePlay.AppleCounterText, *ui, "gamePlay.AppleCounterText"))
      counter->GetObject().SetActive(true);
}

void FoodHuntManager::OnFrame() {
  const Input* input = GetWorld().GetService<Input>();
  if (!input || !input->GetActionDown("Eat")) return;
  GameManager* gm = GameManager::Instance.Get();
  // Outside play ui is null, so the key does nothing behind a panel, a cut scene or an end screen.
  UiManager* ui = gm && gm->InPlay() ? gm->uiManager.Get() : nullptr;
  Object* eat = ui ? ui->gamePlay.EatButton.Get() : nullptr;
  if (Button* button = eat ? eat->GetComponent<Button>() : nullptr) button->Press();  // nothing while it is hidden
}

void FoodHuntManager::ShowPromptMessage(int index) {
  if (!ShowInstruction(PromptMessages, index)) return;
  Invoke("ClosePanel", kInstructionPanelStay, [this] { ClosePanel(); });
}

void FoodHuntManager::ClosePanel() {
  if (UiManager* ui = Screens()) SetActive(ui->TaskInstructionPanel, false, *ui, "TaskInstructionPanel");
}

void FoodHuntManager::HideGamePlay() {
  UiManager* ui = Screens();
  if (!ui) return;
  SetActive(ui->gamePlay.GamePlaypanel, true, *ui, "gamePlay.GamePlaypanel");
  SetActive(ui->gamePlay.PathOffButton, false, *ui, "gamePlay.PathOffButton");
  SetActive(ui->gamePlay.PathOnButton, false, *ui, "gamePlay.PathOnButton");
  SetActive(ui->gamePlay.JumpButton, false, *ui, "gamePlay.JumpButton");
}

void FoodHuntManager::UnHideGamePlay() {
  UiManager* ui = Screens();
  if (!ui) return;
  SetActive(ui->gamePlay.PathOnButton, true, *ui, "gamePlay.PathOnButton");
  SetActive(ui->gamePlay.JumpButton, true, *ui, "gamePlay.JumpButton");
}

void FoodHuntManager::PlayerEat() {
  GameManager* gm = GameManager::Instance.Get();
  AnimalController* animal = gm ? gm->ActivePlayer.Get() : nullptr;
  if (!animal) return;
  if (Animator* animator = animal->GetObject().GetComponentInChildren<Animator>()) animator->Play("Eat");
  // The animal's controller stops short of a fruit on the ground, so walking at it
  // rarely touches it: the eat button eats the nearest fruit in reach.
  const glm::vec3 mouth = animal->GetObject().Position();
  EatFruit* nearest = nullptr;
  float best = 0;
  // The loop only picks; Eat runs after it, because Eat destroys and spawns objects, which must
  // not happen while the world's objects are being walked.
  GetWorld().ForEachObject([&](Object& o) {
    EatFruit* fruit = o.GetComponent<EatFruit>();
    if (!fruit || !fruit->InReach() || o.IsDestroyRequested()) return;
    const float d = glm::distance(o.Position(), mouth);
    // With fruits at 1.2 and then 0.8 the second wins; the test for no nearest yet lets the first
    // one in, since best starts at 0.
    if (!nearest || d < best) {
      nearest = fruit;
      best = d;
    }
  });
  if (nearest) nearest->Eat();
}

Routine FoodHuntManager::ShowCutScene() {
  const Ref<FoodHuntManager> self(this);  // the fruit owns the routine; the level may go meanwhile
  co_await WaitSeconds{kCutSceneRoutineWait};
  if (!self) co_return;
  IsCounter = false;
  // A sixth and seventh fruit run this too: playing the gate's cut scene again
  // would take the controls away for good once it has opened the way.
  if (!wayOpened_) OpenTheWay();
  GetLog().Info("Cutscene show ", IsCounter ? "True" : "False");
}

void FoodHuntManager::OpenTheWay() {
  // Set ahead of the checks below, so the attempt is made once even if a screen reference is
  // missing.
  wayOpened_ = true;
  UiManager* ui = Screens();
  if (!ui) return;
  Object* attack = Require(ui->gamePlay.AttackButton, *ui, "gamePlay.AttackButton");
  if (!attack) return;
  if (TweenAnimation* pulse = attack->GetComponent<TweenAnimation>()) pulse->Pause();
  if (!SetActive(Trigger, true, *this, "Trigger")) return;
  GameManager* gm = Level();
  if (!gm) return;
  // Started on this controller, not on the fruit, so both routines survive the fruit's removal a
  // second after it was eaten. The path is asked for after 0.1 s and shows only while IsPathEnable
  // is on; the cut scene follows at 0.5 s.
  StartRoutine(gm->FindTargetPath(kPathDelay));
  StartRoutine(gm->ShowCutScene(kCutSceneIndex, kCutSceneDelay));
  SetActive(ui->gamePlay.GamePlaypanel, false, *ui, "gamePlay.GamePlaypanel");
  SetActive(ui->gamePlay.EatButton, false, *ui, "gamePlay.EatButton");
}

}  // namespace jp
