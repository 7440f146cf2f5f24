// A trigger zone that completes the level when the player's animal enters it:
// it counts as the level's target (bar and confetti), then runs LevelComplete.
#pragma once

#include "engine/core/Component.h"

namespace jp {

class LevelGoal : public Component {
 public:
  float Waite = 1;        // seconds between reaching the goal and the complete screen
  bool reached = false;   // the level completes once per goal

  void OnTriggerEntered(Object& other) override;
};

}  // namespace jp
