// The follow rig: turning, following with damping, and keeping clear of walls.
#include "engine/animal/FollowRig.h"

#include <cmath>
#include <optional>

#include "engine/animal/AnimalController.h"
#include "engine/animal/CameraDragArea.h"
#include "engine/animal/PhysicsMotionWorld.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"

namespace jp {

namespace {

constexpr glm::vec3 kUp{0, 1, 0};
constexpr float kWallGap = 0.25f;    // metres kept between the camera and a wall in front of it
constexpr float kMinDistance = 0.5f; // the camera never comes closer to the look point than this

bool IsWorldTap(const Input& input, glm::vec2 point) {
  for (const glm::vec2& tap : input.WorldTaps())
    if (tap == point) return true;
  return false;
}

}  // namespace

Object* FollowRig::CameraObject() {
  if (Object* c = camera.Get()) return c;
  return &GetObject();
}

void FollowRig::Restart() { snap_ = true; }

void FollowRig::OnSwitchOn() {
  Restart();
  dragFinger_ = -1;
}

glm::vec3 FollowRig::DesiredPosition() const {
  const Object* t = target.Get();
  if (!t) return GetObject().Position();
  const float yaw = glm::radians(yaw_);
  const glm::vec3 forward{std::sin(yaw), 0, std::cos(yaw)};
  return t->Position() + kUp * height - forward * distance;
}

void FollowRig::ReadTurnInput(float dt) {
  float turn = 0;
  for (const Ref<CameraDragArea>& ref : dragAreas)
    if (CameraDragArea* area = ref.Get()) turn += area->TakeDelta().x * dragDegreesPerPixel;
  World& world = GetWorld();
  if (const Input* input = world.GetService<Input>()) {
    const float stick = input->GetGamepadAxis("RightX");
    if (std::abs(stick) > input->stickDeadZone) turn += stick * yawSpeed * dt;
    if (dragRect.z > 0 && dragRect.w > 0) {
      ScreenSize screen;
      if (const ScreenSize* s = world.GetService<ScreenSize>()) screen = *s;
      const glm::vec2 min{dragRect.x * screen.width, dragRect.y * screen.height};
      const glm::vec2 max = min + glm::vec2(dragRect.z * screen.width, dragRect.w * screen.height);
      if (dragFinger_ >= 0) {
        const Touch* touch = input->GetTouch(dragFinger_);
        if (!touch) {
          dragFinger_ = -1;
        } else {
          turn += (touch->position.x - dragLast_.x) * dragDegreesPerPixel;
          dragLast_ = touch->position;
          if (touch->releasedThisFrame) dragFinger_ = -1;
        }
      }
      if (dragFinger_ < 0)
        for (const Touch& touch : input->Touches()) {
          const glm::vec2 p = touch.pressPosition;
          if (touch.pressedThisFrame && !touch.releasedThisFrame && p.x >= min.x && p.x <= max.x && p.y >= min.y &&
              p.y <= max.y && IsWorldTap(*input, p)) {
            dragFinger_ = touch.id;
            dragLast_ = touch.position;
            break;
          }
        }
    }
  }
  yaw_ = std::remainder(yaw_ + turn, 360.0f);
}

void FollowRig::OnLateFrame() {
  Object* t = target.Get();
  Object* cam = CameraObject();
  if (!t || !cam) return;
  const float dt = GetWorld().time.DeltaTime();
  if (snap_) {
    yaw_ = YawOf(t->Forward());
    for (const Ref<CameraDragArea>& ref : dragAreas)
      if (CameraDragArea* area = ref.Get()) area->TakeDelta();  // a drag from before the restart is dropped
  } else {
    ReadTurnInput(dt);
  }
  const glm::vec3 look = t->Position() + kUp * lookHeight;
  const glm::vec3 desired = DesiredPosition();
  glm::vec3 position = desired;
  if (!snap_ && damping > 0) position = desired + (cam->Position() - desired) * std::exp(-damping * dt);
  snap_ = false;

  if (avoidWalls) {
    World& world = GetWorld();
    const MotionWorld* motion = world.GetService<MotionWorld>();
    Physics* physics = motion ? nullptr : world.GetService<Physics>();
    std::optional<PhysicsMotionWorld> fromPhysics;
    if (physics) motion = &fromPhysics.emplace(*physics);
    const glm::vec3 offset = position - look;
    const float length = glm::length(offset);
    MotionHit hit;
    if (motion && length > kMinDistance && motion->Raycast(look, offset / length, length, t, hit))
      position = look + offset / length * std::max(kMinDistance, hit.distance - kWallGap);
  }
  cam->SetPosition(position);
  // Face along the rig's yaw, pitched to the look point. Turning to the animal
  // itself would let the damping lag turn the view, and with it the stick's
  // directions: an animal running sideways would circle.
  const glm::vec3 toLook = look - position;
  const float flat = glm::length(glm::vec2(toLook.x, toLook.z));
  const float pitch = glm::degrees(std::atan2(-toLook.y, std::max(flat, 1e-4f)));
  cam->SetRotation(EulerToQuat({pitch, yaw_, 0}));
}

}  // namespace jp
