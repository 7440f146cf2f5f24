// The collision world of the animal controller and the follow rig, answered by
// the physics service: solid colliders only, the caller's own tree skipped.
#pragma once

#include "engine/animal/MotionWorld.h"

namespace jp {

class Physics;

class PhysicsMotionWorld : public MotionWorld {
 public:
  explicit PhysicsMotionWorld(Physics& physics) : physics_(physics) {}
  bool Raycast(const glm::vec3& from, const glm::vec3& direction, float maxDistance, const Object* ignore,
               MotionHit& hit) const override;
  bool SweepCapsule(const glm::vec3& from, const glm::vec3& to, float radius, float height, const Object* ignore,
                    MotionHit& hit) const override;

 private:
  Physics& physics_;
};

}  // namespace jp
