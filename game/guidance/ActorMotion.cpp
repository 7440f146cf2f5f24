// Straight-line steps and smooth turns of the scripted animals.
#include "game/guidance/ActorMotion.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "game/missions/HideTheCub.h"

namespace jp {

namespace {

constexpr float kNoDirection = 1e-5f;        // a point this close gives no direction
constexpr float kNoDirectionSquared = 1e-10f;

// The rotation that looks along `dir` (normalised) with world up as up. Looking
// straight up or down has no "up" to roll by, so it takes the shortest turn
// from the forward axis instead of a degenerate frame.
glm::quat LookAlong(const glm::vec3& dir) {
  const glm::vec3 up(0, 1, 0);
  if (glm::length(glm::cross(dir, up)) < 1e-4f) return glm::quat(glm::vec3(0, 0, 1), dir);
  return glm::quatLookAtLH(dir, up);
}

}  // namespace

void MoveTowards(Object& actor, const glm::vec3& target, float speed, float dt) {
  const glm::vec3 from = actor.Position();
  const glm::vec3 offset = target - from;
  const float distance = glm::length(offset);
  const float step = speed * dt;
  if (distance <= step || distance == 0) {
    actor.SetPosition(target);
    return;
  }
  actor.SetPosition(from + offset * (step / distance));
}

void FaceTowards(Object& actor, const glm::vec3& target, float rotationSpeed, float dt) {
  const glm::vec3 offset = target - actor.Position();
  const float distance = glm::length(offset);
  const glm::vec3 dir = distance > kNoDirection ? offset / distance : glm::vec3(0);
  if (glm::dot(dir, dir) < kNoDirectionSquared) return;
  const float t = std::clamp(rotationSpeed * dt, 0.0f, 1.0f);
  actor.SetRotation(glm::slerp(actor.Rotation(), LookAlong(dir), t));
}

bool IsLionKingCalled() {
  const HideTheCub* mission = HideTheCub::Instance.Get();
  return mission && mission->IsCalled;
}

}  // namespace jp
