// The main menu's widgets.
#include "game/menu/UIManagerMainMenue.h"

#include "game/progress/PlayerPrefsManager.h"

namespace jp {

// Copies the stored music, sound and vibration settings into their toggles, skipping empty
// references; setting them without notification keeps change handlers from running.
void UIManagerMainMenue::Initilize() {
  if (Toggle* t = music.Get()) t->SetIsOnWithoutNotify(PlayerPrefsManager::music());
  if (Toggle* t = sound.Get()) t->SetIsOnWithoutNotify(PlayerPrefsManager::sound());
  if (Toggle* t = vibration.Get()) t->SetIsOnWithoutNotify(PlayerPrefsManager::vibration());
}

}  // namespace jp
