// A fruit of the food hunt: eaten at the first touch of the player's animal, or
// with the eat button while the animal is near it, and counted on the apple
// counter; from the fifth fruit on each one eaten runs the mission's cut-scene
// routine. Near the animal it marks the eat button.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace jp {

class EatFruit : public Component {
 public:
  TemplateRef TriggerParticle;  // spawned where the fruit was eaten; empty on a fruit given its component at run time

  void OnFirstRun() override;
  void OnContact(Object& other) override;
  void OnTriggerEntered(Object& other) override;
  void OnTriggerLeft(Object& other) override;

  // Eats the fruit once: counted, its effect, gone a second later.
  void Eat();
  bool Eaten() const { return eaten_; }
  // The animal is inside the fruit's reach (its trigger) and the fruit is on its
  // way down or on the ground, so the eat button eats it.
  bool InReach() const { return inReach_ && !eaten_ && !Hanging(); }

 private:
  // The animal is out of this fruit's reach, or has eaten it: the buttons' markers follow.
  void OutOfReach();
  // Still in the tree (its body kinematic): a jump beside the tree reaches it, and
  // that is no way to eat it.
  bool Hanging() const;

  bool eaten_ = false;  // a second contact in the same physics step counts no second fruit
  bool inReach_ = false;
};

}  // namespace jp
