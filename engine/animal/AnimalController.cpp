// The animal character controller: input, kinematic movement against the
// collision world, actions, health and the animator states they ask for.
#include "engine/animal/AnimalController.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/anim/Animator.h"
#include "engine/animal/PhysicsMotionWorld.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace jp {

namespace {

constexpr glm::vec3 kUp{0, 1, 0};
constexpr float kSkin = 0.01f;        // gap kept to surfaces, so the next sweep starts clear of them
constexpr float kMoveDeadZone = 0.1f; // stick length below which the player is not asking to move
constexpr float kStillSpeed = 0.15f;  // m/s below which the animal stands
constexpr float kLostGround = 500;    // metres: no ground this far down means there is none
constexpr float kRescueHeight = 50;   // metres above an animal with no ground under it that are searched
constexpr float kLeanRate = 10;       // per second: how fast the body settles onto a new slope

glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float maxStep) {
  const glm::vec3 d = to - from;
  const float len = glm::length(d);
  return len <= maxStep || len < 1e-6f ? to : from + d * (maxStep / len);
}

// Signed shortest turn from `from` to `to`, degrees in (-180, 180].
float DeltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

}  // namespace

struct AnimalController::PhysicsAdapter {
  explicit PhysicsAdapter(Physics& p) : motion(p) {}
  PhysicsMotionWorld motion;
};

glm::vec3 CameraRelativeMove(glm::vec2 input, float cameraYawDegrees) {
  const float len = glm::length(input);
  if (len > 1) input /= len;
  const float yaw = glm::radians(cameraYawDegrees);
  const glm::vec3 forward{std::sin(yaw), 0, std::cos(yaw)};
  const glm::vec3 right{std::cos(yaw), 0, -std::sin(yaw)};
  return right * input.x + forward * input.y;
}

float YawOf(const glm::vec3& forward) {
  if (forward.x * forward.x + forward.z * forward.z < 1e-8f) return 0;
  return glm::degrees(std::atan2(forward.x, forward.z));
}

AnimalController::AnimalController() = default;
AnimalController::~AnimalController() = default;

// --- stats ---

Stat* AnimalController::GetStat(std::string_view name) { return name == health_.name ? &health_ : nullptr; }

void AnimalController::SetHealth(float value) {
  if (!std::isfinite(value)) {
    GetLog().Warning("AnimalController on " + GetObject().Path() + ": health " + std::to_string(value) +
                     " is not a number; kept " + std::to_string(health_.value));
    return;
  }
  value = std::clamp(value, 0.0f, std::max(0.0f, health_.maximum));
  if (value == health_.value) return;
  health_.value = value;
  if (value == 0 && !dead_) Die();
  else if (value > 0 && dead_) {
    dead_ = false;
    resume_ = true;
  }
  health_.onChanged.Fire(&GetLog(), Argument{value});
}

void AnimalController::SetMaxHealth(float value) {
  health_.maximum = std::max(0.0f, value);
  if (health_.value > health_.maximum) SetHealth(health_.maximum);
}

// --- actions ---

bool AnimalController::IsRunning() const { return run || runHeld_; }

void AnimalController::Jump() {
  if (dead_ || !grounded_ || !GetObject().ActiveInHierarchy()) return;
  velocity_.y = jumpSpeed;
  grounded_ = false;
  jumping_ = true;
  if (animator_) animator_->Restart("Jump");
}

void AnimalController::Attack() {
  if (dead_ || IsAttacking() || !GetObject().ActiveInHierarchy()) return;
  attackTimeLeft_ = std::max(attackDuration, 1e-3f);
  SetAttackCollider(true);
  if (animator_) animator_->Restart("Attack");
}

void AnimalController::Eat() {
  if (dead_) return;
  eatTimeLeft_ = eatDuration;
  if (animator_) animator_->CrossFade("Eat", 0.2f);
}

void AnimalController::Die() {
  dead_ = true;
  jumping_ = false;
  eatTimeLeft_ = 0;
  if (IsAttacking()) {
    attackTimeLeft_ = 0;
    SetAttackCollider(false);
  }
  velocity_.x = velocity_.z = 0;
  if (animator_) animator_->CrossFade("Death", 0.15f);
}

Object* AnimalController::FindAttackCollider() const {
  Object* found = nullptr;
  auto visit = [&](auto&& self, const Object& o) -> void {
    for (std::size_t i = 0; i < o.ChildCount() && !found; ++i) {
      Object* child = o.Child(i);
      if (child->tag == "Attack") found = child;
      else self(self, *child);
    }
  };
  visit(visit, GetObject());
  return found;
}

void AnimalController::SetAttackCollider(bool on) {
  if (Object* o = attackCollider.Get(); o && o->ActiveSelf() != on) o->SetActive(on);
}

// --- the frame ---

const MotionWorld* AnimalController::Collisions() const {
  World& world = GetWorld();
  if (const MotionWorld* m = world.GetService<MotionWorld>()) return m;
  if (physicsAdapter_) return &physicsAdapter_->motion;
  return nullptr;
}

void AnimalController::OnCreate() {
  animator_ = GetObject().GetComponentInChildren<Animator>(true);
  if (!attackCollider) attackCollider = FindAttackCollider();
  SetAttackCollider(false);
  health_.maximum = std::max(0.0f, health_.maximum);
  health_.value = std::clamp(health_.value, 0.0f, health_.maximum);
  dead_ = health_.value == 0;
  requested_ = "Idle";
}

void AnimalController::OnFirstRun() {
  if (!GetWorld().GetService<MotionWorld>())
    if (Physics* physics = GetWorld().GetService<Physics>()) physicsAdapter_ = std::make_unique<PhysicsAdapter>(*physics);
  grounded_ = true;  // the first settle snaps onto ground within reach, or starts a fall
  if (!animator_) return;
  animator_->Play(startState.empty() ? std::string_view("Idle") : std::string_view(startState));
  if (dead_) animator_->Play("Death");
}

AnimalController::PlayerInput AnimalController::ReadPlayerInput() const {
  PlayerInput in;
  const Input* input = GetWorld().GetService<Input>();
  if (!input) return in;
  in.move = {input->GetAxis("Horizontal"), input->GetAxis("Vertical")};
  in.run = input->GetAction("Run");
  in.jump = input->GetActionDown("Jump");
  in.attack = input->GetActionDown("Attack");
  in.eat = input->GetActionDown("Eat");
  return in;
}

float AnimalController::CameraYaw() const {
  if (const Object* c = camera.Get()) return YawOf(c->Forward());
  if (const Camera* active = FindActiveCamera(GetWorld())) return YawOf(active->GetObject().Forward());
  return 0;
}

void AnimalController::OnFrame() {
  PlayerInput in;
  if (playerControlled) {
    if (!playerInputGate || playerInputGate()) in = ReadPlayerInput();
    if (in.jump) Jump();
    if (in.attack) Attack();
    if (in.eat) Eat();
  } else {
    in.move = moveInput_;
  }
  runHeld_ = in.run;
  if (dead_) in.move = glm::vec2(0);

  const float dt = GetWorld().time.DeltaTime();
  if (dt <= 0) return;
  if (attackTimeLeft_ > 0) {
    attackTimeLeft_ -= dt;
    if (attackTimeLeft_ <= 0) {
      attackTimeLeft_ = 0;
      SetAttackCollider(false);
      resume_ = true;
    }
  }
  Move(dt, in.move);
  UpdateAnimation(dt, in.move);
}

void AnimalController::Move(float dt, glm::vec2 input) {
  Object& self = GetObject();
  const glm::vec3 wish = CameraRelativeMove(input, CameraYaw());
  const float amount = glm::length(wish);
  const glm::vec3 target = wish * (IsRunning() ? runSpeed : walkSpeed);
  const glm::vec3 planar = MoveTowards({velocity_.x, 0, velocity_.z}, target, acceleration * dt);

  if (amount > kMoveDeadZone) {
    const float yaw = YawOf(self.Forward());
    const float turn = std::clamp(DeltaAngle(yaw, YawOf(wish)), -turnSpeed * dt, turnSpeed * dt);
    self.SetRotation(glm::angleAxis(glm::radians(yaw + turn), kUp));
  }

  const glm::vec3 before = self.Position();
  glm::vec3 position = before;
  if (const MotionWorld* world = Collisions()) {
    if (!grounded_) velocity_.y -= gravity * dt;
    position = SlideHorizontal(*world, position, planar * dt);
    Settle(*world, position, before, dt);
  } else {
    if (!warnedNoCollisions_) {
      warnedNoCollisions_ = true;
      GetLog().Warning("AnimalController on " + self.Path() +
                       ": no physics in this world; the animal moves without ground or walls");
    }
    position += planar * dt;
    grounded_ = true;
    velocity_.y = 0;
  }
  self.SetPosition(position);
  // What the animal really did, so a wall stops the legs as well as the body.
  velocity_.x = (position.x - before.x) / dt;
  velocity_.z = (position.z - before.z) / dt;
}

glm::vec3 AnimalController::SlideHorizontal(const MotionWorld& world, glm::vec3 position, glm::vec3 delta) const {
  // The capsule is swept with its bottom raised by the step offset, so that the
  // ground, gentle slopes and low bumps never stop it; Settle climbs those.
  const float lift = std::clamp(stepOffset, 0.0f, std::max(0.0f, height - 2 * radius));
  const float sweptHeight = std::max(2 * radius, height - lift);
  const glm::vec3 centreUp = kUp * (lift + sweptHeight * 0.5f);
  const Object* self = &GetObject();
  for (int i = 0; i < 3; ++i) {
    const float len = glm::length(delta);
    if (len < 1e-6f) break;
    const glm::vec3 dir = delta / len;
    const glm::vec3 c = position + centreUp;
    MotionHit hit;
    if (!world.SweepCapsule(c, c + delta, radius, sweptHeight, self, hit)) {
      position += delta;
      break;
    }
    glm::vec3 n{hit.normal.x, 0, hit.normal.z};
    const float nl = glm::length(n);
    // Stop the skin short of the surface measured across it, not along the move: a
    // grazing move that kept the skin along its own direction would end touching the
    // wall.
    const float across = nl < 1e-3f ? 1.0f : std::max(-glm::dot(dir, n / nl), 1e-3f);
    const float travel = std::clamp(hit.distance - kSkin / across, 0.0f, len);
    position += dir * travel;
    if (nl < 1e-3f) break;
    n /= nl;
    // Keep the part of the rest of the move that runs along the wall.
    const glm::vec3 rest = dir * (len - travel);
    delta = rest - n * glm::dot(rest, n);
  }
  return position;
}

void AnimalController::Settle(const MotionWorld& world, glm::vec3& position, const glm::vec3& before, float dt) {
  const Object* self = &GetObject();
  MotionHit hit;
  if (velocity_.y > 0) {
    // Rising from a jump: stop at a ceiling.
    const float rise = velocity_.y * dt;
    const glm::vec3 c = position + kUp * (height * 0.5f);
    if (world.SweepCapsule(c, c + kUp * rise, radius, std::max(height, 2 * radius), self, hit)) {
      position.y += std::max(0.0f, hit.distance - kSkin);
      velocity_.y = 0;
    } else {
      position.y += rise;
    }
    grounded_ = false;
    return;
  }
  const float fall = grounded_ ? 0.0f : -velocity_.y * dt;
  // Search from a step above the feet down to where the animal may end up this
  // frame: the whole fall, so a fast fall cannot pass through the ground.
  const float top = stepOffset + kSkin;
  const float reach = top + (grounded_ ? stepOffset : fall) + kSkin;
  bool found = false;
  float groundY = 0;
  const glm::vec3 from{position.x, position.y + top, position.z};
  if (world.Raycast(from, -kUp, reach, self, hit)) {
    found = true;
    groundY = hit.point.y;
  } else {
    // On an edge the centre may hang over a drop while the body still rests on it.
    const float r = radius * 0.9f;
    const glm::vec3 c = from + kUp * r;
    if (world.SweepCapsule(c, c - kUp * reach, r, 2 * r, self, hit)) {
      found = true;
      groundY = c.y - hit.distance - r;
    }
  }
  const float minNormalY = std::cos(glm::radians(std::clamp(maxSlope, 0.0f, 89.0f)));
  if (found && hit.normal.y >= minNormalY - 1e-4f) {
    groundNormal_ = hit.normal;
    position.y = groundY;
    velocity_.y = 0;
    if (!grounded_ && jumping_) {
      jumping_ = false;
      resume_ = true;
    }
    grounded_ = true;
  } else if (found && groundY > before.y + kSkin) {
    // (the ground under the animal is still what it stood on)
    // Too steep to climb: the step is refused, as a wall would.
    position = before;
  } else if (found && grounded_) {
    // Steep ground falling away: slide off it under gravity.
    grounded_ = false;
    position.y = std::max(groundY, position.y - fall);
  } else {
    grounded_ = false;
    // Nothing within this frame's reach: look further, so that an animal with
    // no ground anywhere under it (a display stand, a hole under the terrain)
    // neither falls for ever nor stays below the ground.
    if (!world.Raycast(from, -kUp, kLostGround, self, hit)) {
      const glm::vec3 above{position.x, position.y + kRescueHeight, position.z};
      if (world.Raycast(above, -kUp, kRescueHeight, self, hit) && hit.normal.y >= minNormalY) {
        position.y = hit.point.y;
        grounded_ = true;
      }
      velocity_.y = 0;
      return;
    }
    position.y -= fall;
  }
}

void AnimalController::Request(std::string_view state) {
  requested_ = state;
  if (animator_) animator_->CrossFade(state, 0.2f);
}

void AnimalController::Lean(float dt) {
  // Lie along the ground: pitch with the slope ahead, roll with the slope to the side.
  const Object& self = GetObject();
  const glm::vec3 n = grounded_ ? groundNormal_ : kUp;
  const glm::vec3 forward = self.Forward(), right = self.Right();
  const glm::vec2 want{glm::degrees(std::atan2(glm::dot(n, forward), n.y)),
                       -glm::degrees(std::atan2(glm::dot(n, right), n.y))};
  const float follow = 1 - std::exp(-kLeanRate * dt);
  animator_->groundTilt += (want - animator_->groundTilt) * follow;
}

void AnimalController::UpdateAnimation(float dt, glm::vec2 input) {
  if (!animator_) return;
  Lean(dt);
  if (dead_) return;
  if (IsAttacking() || jumping_) return;  // the action's own state plays out
  const bool wantsToMove = glm::length(input) > kMoveDeadZone;
  if (eatTimeLeft_ > 0) {
    eatTimeLeft_ -= dt;
    if (eatTimeLeft_ <= 0) resume_ = true;
  }
  const float speed = glm::length(glm::vec2(velocity_.x, velocity_.z));
  std::string_view desired = "Idle";
  if (speed > kStillSpeed) desired = IsRunning() && speed > walkSpeed * 1.1f ? "Run" : "Walk";

  if (desired == "Walk") animator_->speed = std::clamp(speed / std::max(walkSpeed, 0.1f), 0.4f, 1.6f);
  else if (desired == "Run") animator_->speed = std::clamp(speed / std::max(runSpeed, 0.1f), 0.5f, 1.5f);
  else animator_->speed = 1;

  // A state someone else asked for (an eat, a sit, the start state) holds until
  // the animal is asked to move or an action of its own has ended.
  const bool external = animator_->CurrentState() != requested_;
  if (resume_ || (external && wantsToMove) || (!external && desired != requested_)) {
    resume_ = false;
    Request(desired);
  }
}

void AnimalController::OnSwitchOff() {
  if (IsAttacking()) {
    attackTimeLeft_ = 0;
    SetAttackCollider(false);
  }
  velocity_ = glm::vec3(0);
  jumping_ = false;
}

}  // namespace jp
