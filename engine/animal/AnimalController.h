// The animal character controller: walks and runs an animal relative to the
// camera, jumps, attacks with a collider tagged "Attack", eats, keeps a stat
// named "Health", and asks its animator for the matching states.
//
// Movement is kinematic: an upright capsule is swept through the collision
// world each frame, slides along walls, steps onto ground up to `maxSlope`
// and never passes through solid colliders. Gravity pulls it down when no
// ground is under it. The object should also carry a collider and a kinematic
// rigid body so that triggers and contacts see it (tag "Animal" on the
// player's animal).
//
// The player's animal (`playerControlled`) reads the axes "Horizontal" and
// "Vertical" (keys, sticks and the on-screen joystick) and the actions "Jump",
// "Attack", "Eat" and "Run" (held) each frame; any animal can be driven from
// code with SetMove and from scene events with the operations below.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animal/MotionWorld.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace jp {

class Animator;
class Physics;

// A named value with a maximum, and an event fired with the new value (as a
// float) whenever it changes.
struct Stat {
  std::string name;
  float value = 100;
  float maximum = 100;
  SceneEvent onChanged;
};

// Movement on the ground plane for a stick `input` (x right, y forward, length
// up to 1) seen through a camera turned `cameraYawDegrees` about world up
// (0 looks along +Z, 90 along +X). Its length is the input's, clamped to 1.
glm::vec3 CameraRelativeMove(glm::vec2 input, float cameraYawDegrees);
// The yaw in degrees of a forward vector, as CameraRelativeMove takes it.
float YawOf(const glm::vec3& forward);

class AnimalController : public Component {
 public:
  AnimalController();
  ~AnimalController() override;

  // --- fields ---
  bool playerControlled = false;  // reads the player's input; only the player's animal
  // While set and answering false, the player's input does not reach the animal (a
  // game keeps keys and sticks out of its cut scenes and panels). Empty: always.
  std::function<bool()> playerInputGate;
  float walkSpeed = 2.2f;         // m/s at full stick
  float runSpeed = 6;             // m/s at full stick while running
  bool run = false;               // the run switch (the walk/run buttons); Shift runs while held
  float acceleration = 14;        // m/s², towards the stick's speed
  float turnSpeed = 540;          // degrees per second towards the direction of travel
  float jumpSpeed = 6;            // m/s upwards at take-off
  float gravity = 20;             // m/s²
  float maxSlope = 40;            // degrees; steeper ground blocks like a wall
  float stepOffset = 0.3f;        // metres of ledge or bump climbed without a jump
  float radius = 0.4f;            // of the movement capsule, metres
  float height = 1.1f;            // of the movement capsule, metres, feet to top
  float attackDuration = 0.4f;    // seconds the attack collider stays on
  float eatDuration = 0;          // seconds an "Eat" lasts; 0: until the animal moves
  Ref<Object> attackCollider;     // switched on while attacking; empty: the first descendant tagged "Attack"
  Ref<Object> camera;             // whose yaw steers; empty: the active camera (world axes without one)
  // The animator state entered when the controller first runs ("Idle" when
  // empty). The level sets it on a freshly spawned animal before that.
  std::string startState;

  // --- stats ---
  Stat& Health() { return health_; }
  const Stat& Health() const { return health_; }
  // The stat of that name ("Health"), or null.
  Stat* GetStat(std::string_view name);
  // Clamped to [0, maximum]; fires onHealthChanged when the value changes.
  // At 0 the animal dies (the "Death" state, no more moves); healing above 0
  // brings it back.
  void SetHealth(float value);
  void Damage(float amount) { SetHealth(health_.value - amount); }
  void Heal(float amount) { SetHealth(health_.value + amount); }
  void SetMaxHealth(float value);
  bool IsDead() const { return dead_; }

  // --- actions (scene operations of the same names) ---
  void SetRun(bool on) { run = on; }
  void ToggleRun() { run = !run; }
  void Jump();    // from the ground only
  void Attack();  // ignored while an attack is under way
  void Eat();
  void SetStartState(const std::string& state) { startState = state; }
  // Stick input from code, for animals that are not the player's (x right, y forward).
  void SetMove(glm::vec2 input) { moveInput_ = input; }

  // --- state ---
  bool IsGrounded() const { return grounded_; }
  bool IsAttacking() const { return attackTimeLeft_ > 0; }
  bool IsRunning() const;
  glm::vec3 Velocity() const { return velocity_; }  // m/s, world
  // The collision world in use (null: the animal moves without collisions).
  const MotionWorld* Collisions() const;

  void OnCreate() override;
  void OnFirstRun() override;
  void OnFrame() override;
  void OnSwitchOff() override;

 private:
  struct PlayerInput {
    glm::vec2 move{0};
    bool run = false, jump = false, attack = false, eat = false;
  };
  PlayerInput ReadPlayerInput() const;
  float CameraYaw() const;
  void Move(float dt, glm::vec2 input);
  glm::vec3 SlideHorizontal(const MotionWorld& world, glm::vec3 position, glm::vec3 delta) const;
  void Settle(const MotionWorld& world, glm::vec3& position, const glm::vec3& before, float dt);
  void UpdateAnimation(float dt, glm::vec2 input);
  void Lean(float dt);
  void Request(std::string_view state);
  void SetAttackCollider(bool on);
  Object* FindAttackCollider() const;
  void Die();

  Stat health_{"Health", 100, 100, {}};
  Animator* animator_ = nullptr;  // found at creation on this object or below
  glm::vec2 moveInput_{0};
  glm::vec3 velocity_{0};
  glm::vec3 groundNormal_{0, 1, 0};  // of the ground last stood on
  bool grounded_ = false;
  bool dead_ = false;
  bool jumping_ = false;         // left the ground by a jump and not landed yet
  bool resume_ = false;          // an action ended: ask for the locomotion state again
  bool runHeld_ = false;         // the "Run" action is held this frame
  float attackTimeLeft_ = 0;
  float eatTimeLeft_ = 0;
  std::string_view requested_;   // the locomotion state last asked for (a built-in name)
  bool warnedNoCollisions_ = false;
  struct PhysicsAdapter;
  std::unique_ptr<PhysicsAdapter> physicsAdapter_;  // wraps the Physics service when no MotionWorld is set
};

}  // namespace jp
