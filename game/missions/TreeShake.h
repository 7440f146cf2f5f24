// The fruit tree of the food hunt: a tap during play shakes it and drops its
// fruits and, by chance, its beetles. It stays disarmed until the scene calls
// istrigger.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

namespace jp {

class TreeShake : public Component {
 public:
  std::vector<Ref<RigidBody>> fruitRigidbodies;    // hanging fruits, kinematic until they fall
  std::vector<Ref<RigidBody>> BeetlesRigidbodies;  // resting beetles, kinematic until they fall
  float chanceToFall = 0.8f;                       // per beetle and shake

  // A tap on the tree's box collider.
  void OnTap() override;
  // Arms the tree again for the next shake.
  void istrigger();

 private:
  void FallFruits();
  void FallBeetles();
};

}  // namespace jp
