// The gameplay tutorial's steps.
#include "game/tutorial/TutorialGamePlay.h"

#include "engine/core/Log.h"
#include "game/progress/PlayerPrefsManager.h"

namespace jp {

bool TutorialGamePlay::IsGameTutorialCompleted() const { return PlayerPrefsManager::IsTutorialCompleted() == 1; }

void TutorialGamePlay::ActivateStep(int steps) {
  PlayerPrefsManager::TutorialCurrentStep = steps;
  if (steps == 11) {
    PlayerPrefsManager::SetIsTutorialCompleted(1);
    GetLog().Info("Tutorial Completed");
  }
}

int TutorialGamePlay::GetTutorialCurrentStep() const { return PlayerPrefsManager::TutorialCurrentStep; }

}  // namespace jp
