// A beetle of the food hunt: hit once by the animal's attack, it sends its
// linked coin flying to the coin counter and pays 1 cash. Near the animal it
// marks the attack button.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace jp {

class EnvironmentCoin;

class EatBeetles : public Component {
 public:
  Ref<EnvironmentCoin> Instance;  // the coin that flies when hit; empty on a beetle given its component at run time
  TemplateRef TriggerParticle;    // spawned where the beetle was hit

  void OnFirstRun() override;
  void OnTriggerEntered(Object& other) override;
  void OnTriggerLeft(Object& other) override;
  // The beetle's cash: 1, stored and shown.
  void CollectCoins();

  bool Hit() const { return hit_; }
  // The animal is inside the beetle's reach (its trigger) and the beetle is still to hit.
  bool InReach() const { return inReach_ && !hit_; }

 private:
  // The animal is out of this beetle's reach, or has hit it: the buttons' markers follow.
  void OutOfReach();

  bool hit_ = false;  // two attack colliders entering in one step still hit once
  bool inReach_ = false;
};

}  // namespace jp
