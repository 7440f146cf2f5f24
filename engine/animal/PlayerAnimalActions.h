// Hands the gameplay buttons' presses to the player's animal. The buttons live
// in the scene and the animal is spawned at run time, so scene events target
// this relay, which finds the player's animal (the first live controller with
// playerControlled) at each press.
#pragma once

#include "engine/core/Component.h"

namespace jp {

class AnimalController;

class PlayerAnimalActions : public Component {
 public:
  void Jump();
  void Attack();
  void Eat();
  void SetRun(bool on);
  void ToggleRun();

  // The player's animal now, or null.
  AnimalController* Player() const;
};

}  // namespace jp
