// The main menu's tutorial. For now it answers whether the tutorial is
// completed, which the menu's "Play" asks; its steps are still to come.
#pragma once

#include "engine/core/Component.h"

namespace jp {

class TutorialMainMenu : public Component {
 public:
  // True exactly when the stored tutorial-completed value is 1.
  bool IsGameTutorialCompleted() const;
};

}  // namespace jp
