// Casts of the animal controller on the physics service.
#include "engine/animal/PhysicsMotionWorld.h"

#include <algorithm>

#include "engine/physics/Physics.h"

namespace jp {

namespace {

// Both casts turn the caller's request into a physics query whose filter comes from the caster
// kind and the ignored object. The result is copied out only on a hit, so a miss leaves the
// caller's `hit` untouched.
void Copy(const RaycastHit& from, MotionHit& to) {
  to.distance = from.distance;
  to.point = from.point;
  to.normal = from.normal;
}

QueryFilter Filter(PhysicsMotionWorld::Caster caster, const Object* ignore) {
  QueryFilter filter;
  filter.ignore = ignore;
  filter.hitCameraOnly = caster == PhysicsMotionWorld::Caster::Camera;
  return filter;
}

}  // namespace

bool PhysicsMotionWorld::Raycast(const glm::vec3& from, const glm::vec3& direction, float maxDistance,
                                 const Object* ignore, MotionHit& hit) const {
  RaycastHit h;
  if (!physics_.Raycast(Ray{from, direction}, maxDistance, h, Filter(caster_, ignore))) return false;
  Copy(h, hit);
  return true;
}

bool PhysicsMotionWorld::SweepCapsule(const glm::vec3& from, const glm::vec3& to, float radius, float height,
                                      const Object* ignore, MotionHit& hit) const {
  const glm::vec3 delta = to - from;
  const float distance = glm::length(delta);
  // A move this short gives no usable direction, and the division below needs a length above zero.
  if (distance < 1e-6f) return false;
  // Centre to end-sphere centre: height 2 and radius 0.5 give 0.5. A height under twice the radius
  // gives 0, a plain sphere.
  const float half = std::max(0.0f, height * 0.5f - radius);
  const glm::vec3 axis{0, half, 0};
  RaycastHit h;
  if (!physics_.CapsuleCast(from + axis, from - axis, radius, delta / distance, distance, h, Filter(caster_, ignore))) return false;
  Copy(h, hit);
  return true;
}

}  // namespace jp
