// What the animal controller and the follow rig ask of the collision world:
// casts against solid colliders that ignore triggers and the caller's own
// object tree; the rig's casts also meet what only the camera keeps out of
// (crowns overhead). The physics world answers them in play; tests may give a
// simpler world, which then answers both alike.
#pragma once

#include <glm/glm.hpp>

namespace jp {

class Object;

struct MotionHit {
  float distance = 0;  // along the cast, metres
  glm::vec3 point{0};  // world contact point
  glm::vec3 normal{0, 1, 0};  // world surface normal, unit length, facing the caster
};

class MotionWorld {
 public:
  virtual ~MotionWorld() = default;
  // First solid hit of a ray from `from` along the unit `direction` within `maxDistance`.
  virtual bool Raycast(const glm::vec3& from, const glm::vec3& direction, float maxDistance, const Object* ignore,
                       MotionHit& hit) const = 0;
  // First solid hit of an upright capsule (total `height` >= 2 `radius`) whose
  // centre moves from `from` to `to`. A capsule that starts touching a surface
  // it moves away from does not report it.
  virtual bool SweepCapsule(const glm::vec3& from, const glm::vec3& to, float radius, float height,
                            const Object* ignore, MotionHit& hit) const = 0;
};

}  // namespace jp
