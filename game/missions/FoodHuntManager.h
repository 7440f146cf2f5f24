// The food hunt: the apple counter shows from the start, tapping the tree drops
// fruits and beetles, and every fruit eaten from the fifth on runs the cut-scene
// routine that opens cut scene 2, switches Trigger on and asks for the guide path.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/missions/MissionController.h"
#include "game/play/LevelParts.h"

namespace jp {

class FoodHuntManager : public MissionController, public EatMission {
 public:
  // The controller of the running level; reads as empty once its level is gone.
  static Ref<FoodHuntManager> Instance;
  // Cleared by the cut-scene routine; static, so a replayed level finds it cleared.
  static bool IsCounter;

  float FruitCounter = 0;                   // fruits eaten in this level
  std::vector<std::string> PromptMessages;  // instructions, by ShowPromptMessage's index
  Ref<Object> Trigger;                      // switched on by the cut-scene routine

  FoodHuntManager() : MissionController({.prompt = 1, .reward = 1, .cutScene = 0.5f}) {}

  void OnCreate() override { Instance = this; }
  // The apple counter label comes on.
  void OnFirstRun() override;
  // The eat key (E, gamepad B) presses the eat button, which eats the fruit in reach.
  void OnFrame() override;

  // The instruction, and the task instruction panel closes 5 s later.
  void ShowPromptMessage(int index);
  void CutScene(int x) { OpenCutScene(x); }
  // Gameplay panel on, with the path and jump buttons off (the tree is shaking).
  void HideGamePlay();
  // Path-on and jump buttons back.
  void UnHideGamePlay();
  // The player's animal plays its "Eat" state.
  void PlayerEat() override;
  // The routine a fruit starts once FruitCounter reaches 5; the caller owns it.
  // The way on opens, and its cut scene plays, for the first such fruit only.
  Routine ShowCutScene();
  void ClosePanel();

 protected:
  // The gameplay panel stays visible behind the reward panel.
  void AfterTimeStops() override { SwitchGamePlayPanel(true); }

 private:
  // Trigger on, the guide path, cut scene 2; the attack pulse and the eat button go.
  void OpenTheWay();

  bool wayOpened_ = false;
};

}  // namespace jp
