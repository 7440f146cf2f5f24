// The collision world of the animal controller and the follow rig, answered by
// the physics service: solid colliders only, the caller's own tree skipped. The
// camera's world also holds the camera-only colliders (crowns overhead) that animals
// pass through.
#pragma once

#include "engine/animal/MotionWorld.h"

namespace jp {

class Physics;

class PhysicsMotionWorld : public MotionWorld {
 public:
  enum class Caster { Animal, Camera };
  explicit PhysicsMotionWorld(Physics& physics, Caster caster = Caster::Animal) : physics_(physics), caster_(caster) {}
  bool Raycast(const glm::vec3& from, const glm::vec3& direction, float maxDistance, const Object* ignore,
               MotionHit& hit) const override;
  bool SweepCapsule(const glm::vec3& from, const glm::vec3& to, float radius, float height, const Object* ignore,
                    MotionHit& hit) const override;

 private:
  Physics& physics_;
  Caster caster_;
};

}  // namespace jp
