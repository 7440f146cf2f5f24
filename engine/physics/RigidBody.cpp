// The rigid body component: its switches and forces go to the physics service.
#include "engine/physics/RigidBody.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace jp {

// Passes a body's switches, forces and velocities to the physics service while it holds one.
// Switching on fetches the service and switching off drops it, so a null pointer means off or a
// world without physics. Forces and velocities given while the body is not dynamic in the world
// wait in pending members, which Physics can reach as a friend.
void RigidBody::OnSwitchOn() {
  physics_ = GetWorld().GetService<Physics>();
  if (!physics_) {
    GetLog().WarningOnce("physics-missing",
                         "RigidBody on " + GetObject().Path() + ": no Physics service in this world; bodies do nothing");
    return;
  }
  physics_->OnBodyChanged(*this);
}

void RigidBody::OnSwitchOff() {
  // The member is cleared before the call, so code reached from OnBodyChanged already sees the
  // body as off.
  Physics* physics = physics_;
  physics_ = nullptr;
  if (physics) physics->OnBodyChanged(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
  if (isKinematic == kinematic) return;
  isKinematic = kinematic;
  if (physics_) physics_->OnBodyChanged(*this);
}

void RigidBody::SetUseGravity(bool on) {
  if (useGravity == on) return;
  useGravity = on;
  if (physics_) physics_->OnBodyChanged(*this);
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
  const bool impulse = mode == ForceMode::Impulse;
  if (physics_ && physics_->IsDynamicInWorld(*this)) {
    physics_->ApplyForce(*this, force, impulse);
    return;
  }
  if (isKinematic) return;  // kinematic bodies are moved by their transform only
  // A force is stored as its impulse over one step, so both modes add up in one vector: 100 N over
  // 0.02 s waits as 2 Ns.
  pendingImpulse_ += impulse ? force : force * World::kFixedStep;
}

glm::vec3 RigidBody::Velocity() const { return physics_ ? physics_->GetVelocity(*this) : glm::vec3(0); }

void RigidBody::SetVelocity(const glm::vec3& velocity) {
  if (physics_ && physics_->IsDynamicInWorld(*this)) {
    physics_->SetVelocity(*this, velocity);
    return;
  }
  // A later velocity replaces an earlier one, while impulses add up. The flag tells a requested
  // zero from no request.
  pendingVelocity_ = velocity;
  hasPendingVelocity_ = true;
}

}  // namespace jp
