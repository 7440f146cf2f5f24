// The gameplay tutorial's step counter and layer. The level controller moves it
// on when a tutorial level is completed.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/progress/GameSettings.h"

namespace jp {

class TutorialGamePlay : public Component {
 public:
  std::shared_ptr<const GameSettings> gameSettings;
  Ref<Object> TutorialPanel;     // the tutorial layer
  Ref<Object> TutorialTriggers;  // the tutorial's objects in the level

  bool IsGameTutorialCompleted() const;
  // Stores the step, whatever it is; step 11 marks the tutorial completed for good.
  void ActivateStep(int steps);
  int GetTutorialCurrentStep() const;
};

}  // namespace jp
