// The gameplay tutorial's steps.
#include "game/tutorial/TutorialGamePlay.h"

#include "game/progress/PlayerPrefsManager.h"

namespace jp {

bool TutorialGamePlay::IsGameTutorialCompleted() const { return PlayerPrefsManager::IsTutorialCompleted() == 1; }

void TutorialGamePlay::ActivateStep(int steps) {
  if (IsGameTutorialCompleted()) return;
  PlayerPrefsManager::TutorialCurrentStep = steps;
  if (steps == 11) PlayerPrefsManager::SetIsTutorialCompleted(1);
}

int TutorialGamePlay::GetTutorialCurrentStep() const { return PlayerPrefsManager::TutorialCurrentStep; }

}  // namespace jp
