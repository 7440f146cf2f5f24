// The rigid body component: makes its object's first collider move under physics
// (dynamic) or follow the object's transform and push dynamic bodies (kinematic).
// Objects without one are static.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace jp {

class Physics;
class Collider;

enum class ForceMode {
  Force,    // newtons, applied over the next step
  Impulse,  // newton-seconds, applied at once
};

class RigidBody : public Component {
 public:
  float mass = 1;              // kg, above 0
  bool isKinematic = false;    // read at switch-on; use SetKinematic while live
  bool useGravity = true;      // read at switch-on; use SetUseGravity while live
  bool freezeRotation = false; // no rotation from contacts (characters)
  float drag = 0;              // linear damping, 0..1 per second
  float angularDrag = 0.05f;   // angular damping, 0..1 per second

  // Kinematic → dynamic keeps the place and starts at rest; dynamic → kinematic stops it.
  void SetKinematic(bool kinematic);
  void SetUseGravity(bool on);
  // Forces wait until the body is in the world: a force added before the next step counts.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  glm::vec3 Velocity() const;  // m/s; zero for a kinematic body or one not in the world
  void SetVelocity(const glm::vec3& velocity);

  void OnSwitchOn() override;
  void OnSwitchOff() override;

 private:
  friend class Physics;
  Physics* physics_ = nullptr;  // set while live in a world with physics
  glm::vec3 pendingVelocity_{0};
  glm::vec3 pendingImpulse_{0};
  bool hasPendingVelocity_ = false;
};

}  // namespace jp
