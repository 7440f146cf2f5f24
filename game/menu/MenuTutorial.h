// What the menu asks of its tutorial. TutorialMainMenu (in the tutorial folder,
// above the menu) derives from this, so the menu names no folder above it and the
// game libraries form no loop; the tutorial reaches the menu through
// MainMenueManager::Instance.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace jp {

class MenuTutorial : public Component {
 public:
  // True exactly when the stored tutorial-completed value is 1.
  virtual bool IsGameTutorialCompleted() const = 0;
  // The pages' back buttons, which the tutorial locks while it leads the way; may be empty.
  virtual const Ref<Object>& CharacterPageBack() const = 0;
  virtual const Ref<Object>& LevelPageBack() const = 0;
};

}  // namespace jp
