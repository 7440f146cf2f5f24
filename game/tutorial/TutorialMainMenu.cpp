// The main menu's tutorial.
#include "game/tutorial/TutorialMainMenu.h"

#include "game/progress/PlayerPrefsManager.h"

namespace jp {

bool TutorialMainMenu::IsGameTutorialCompleted() const { return PlayerPrefsManager::IsTutorialCompleted() == 1; }

}  // namespace jp
