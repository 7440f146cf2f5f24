// The cub journey: the path buttons are hidden and the guide path is off from
// the start, the first instruction shows when the level starts, the bushes shake
// on request, and the level completes through Levelcomplete or a closing cut scene.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/missions/MissionController.h"

namespace jp {

class CubJourney : public MissionController {
 public:
  static Ref<CubJourney> CubJourneyInstance;  // the controller of the running level

  std::vector<std::string> PromptText;  // instructions, by ShowPromptMessage's index
  Ref<Object> Bushes;                   // its first child carries the shake's tween animation

  CubJourney() : MissionController({.prompt = 0, .reward = 2, .cutScene = 3}) {}

  void OnCreate() override { CubJourneyInstance = this; }
  void OnFirstRun() override { HideButton(); }
  // The opening instruction, entry 0, once: at the first frame after the level started.
  void OnFrame() override;

  void ShowPromptMessage(int index) { ShowInstruction(PromptText, index); }
  void CutScene(int index) { OpenCutScene(index); }
  // Path-on and path-off buttons off, guide path off.
  void HideButton();
  // Both path buttons on; the guide path stays as it was.
  void UnHideButton();
  // The bushes shake half a second after the request.
  void BushesViberate();
  void Levelcomplete();

  bool IsmessageShow = true;  // the opening instruction is still to come

 private:
  void PlayTweens();
};

}  // namespace jp
