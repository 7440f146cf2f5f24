// The physics service: a fixed-step Bullet world driven by game time, the trigger,
// contact and tap callbacks, and the queries (raycast, sweeps, overlaps).
//
// Install it before the scene loads, so that colliders switching on find it, and after
// the Input system, whose world taps it delivers at BeforeFrame:
//   Physics physics;            // owned by the app or a test, outlives the world's use
//   physics.Install(world);     // world.SetService<Physics> + world.AddSystem
//   physics.SetScreenToRay(...) // the active camera's screen-to-ray, from the renderer
//
// A step (World::RunFrame's fixed-step phase, 50 Hz of game time, none at time scale 0):
//   1. kinematic bodies and colliders under a rigid body take their objects' transforms;
//      dynamic bodies moved by code are teleported;
//   2. Bullet steps once by exactly the fixed step;
//   3. dynamic bodies write their transforms back;
//   4. trigger overlaps and touching contacts are compared with the last step's, and the
//      resulting events are delivered: OnTriggerEntered / OnTriggerLeft once per pair and
//      OnContact once per new touching pair, to every created component of BOTH objects,
//      each told the other object.
// A collider switched off (or its object switched off or destroyed) leaves its trigger
// pairs at once: OnTriggerLeft runs for both sides during the switch-off.
// Callbacks may switch off, destroy or add objects and components; events whose collider
// went away before their turn are dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Ray.h"

namespace jp {

class Collider;
class RigidBody;
class Object;

constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

struct PhysicsSettings {
  glm::vec3 gravity{0, -9.81f, 0};  // m/s²
  // true: a pair with a trigger only tests for overlap and never builds contact points.
  // false: triggers are ordinary no-response bodies whose overlaps are read from Bullet's
  // contact manifolds (the usual setup; kept to measure the difference).
  bool triggersSkipContacts = true;
  // Whether a tap ray may stop at a trigger collider.
  bool tapsHitTriggers = false;
};

// Which colliders a query sees.
struct QueryFilter {
  std::uint32_t layerMask = kAllLayers;  // bit n set: colliders on layer n are seen
  bool hitTriggers = false;
  // Colliders on this object and its descendants are skipped (a character's own body).
  // May be null.
  const Object* ignore = nullptr;
  bool hitCameraOnly = false;  // also colliders that only cameras keep out of (Collider::cameraOnly)
};

struct RaycastHit {
  Collider* collider = nullptr;  // null when nothing was hit
  Object* object = nullptr;      // the collider's object
  glm::vec3 point{0};            // world contact point
  glm::vec3 normal{0};           // unit surface normal at the point, facing the query
  float distance = 0;            // along the (normalised) direction, metres
};

// Outlive the world it is installed in (declare it before the World), or Uninstall it first.
class Physics : public System {
 public:
  explicit Physics(PhysicsSettings settings = {});
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // Registers this as the world's Physics service and as a frame system.
  void Install(World& world);
  void Uninstall(World& world);

  const PhysicsSettings& Settings() const { return settings_; }
  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& gravity);

  // System. BeforeFrame delivers the Input service's world taps of this frame.
  void BeforeFrame(World& world) override;
  void FixedStep(World& world, float dt) override;

  // --- taps ---
  // Turns a screen point (pixels, origin bottom-left) into a world ray through the active
  // camera; empty when there is no camera. Set by the app, which knows the renderer.
  using ScreenToRay = std::function<std::optional<Ray>(glm::vec2 screen)>;
  void SetScreenToRay(ScreenToRay screenToRay) { screenToRay_ = std::move(screenToRay); }
  // Casts `ray` and calls OnTap on every created component of the first collider's object.
  // Returns that object, or null when the ray hit nothing.
  Object* DeliverTap(const Ray& ray);
  // The same for a screen point; null without a screen-to-ray function or camera.
  Object* DeliverScreenTap(glm::vec2 screen);

  // --- queries (see the colliders as of the last step or switch-on) ---
  // First hit along the ray within maxDistance metres.
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, const QueryFilter& filter = {});
  // A sphere of `radius` swept from `origin` along `direction`; the first collider it touches.
  // A collider the sphere already touches or overlaps at the start is reported (at
  // distance 0) only when the sweep goes further into it: a character standing on the
  // ground can sweep along it, one inside a collider can leave it, and one pressed
  // against a wall cannot pass it. Use OverlapSphere for overlaps.
  bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                  RaycastHit& hit, const QueryFilter& filter = {});
  // A capsule whose two sphere centres are point1 and point2, swept along `direction`.
  bool CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius, const glm::vec3& direction,
                   float maxDistance, RaycastHit& hit, const QueryFilter& filter = {});
  // Colliders overlapping the sphere; `out` is cleared first (the caller keeps its capacity).
  // Returns out.size().
  std::size_t OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                            const QueryFilter& filter = {});

  // Colliders currently in the Bullet world; for tests and benchmarks.
  std::size_t ColliderCount() const;

  // --- used by Collider and RigidBody ---
  void Prepare(Collider& collider);  // builds its body, kept out of the world until Add
  void Add(Collider& collider);
  void Remove(Collider& collider);  // leaves its trigger pairs at once; the body is kept for the next Add
  void Forget(Collider& collider);  // frees its body, without callbacks (the collider is being freed)
  void Rebuild(Collider& collider);  // shape, trigger flag or rigid body changed
  void OnBodyChanged(RigidBody& body);  // switched on/off, kinematic or gravity changed
  bool IsDynamicInWorld(const RigidBody& body) const;
  void ApplyForce(RigidBody& body, const glm::vec3& force, bool impulse);
  void SetVelocity(RigidBody& body, const glm::vec3& velocity);
  glm::vec3 GetVelocity(const RigidBody& body) const;

  struct Impl;  // Bullet lives behind this

 private:
  PhysicsSettings settings_;
  ScreenToRay screenToRay_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace jp
