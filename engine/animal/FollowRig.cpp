// The follow rig: turning, following with damping, settling behind, and keeping clear of walls.
#include "engine/animal/FollowRig.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/animal/AnimalController.h"
#include "engine/animal/CameraDragArea.h"
#include "engine/animal/PhysicsMotionWorld.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"

namespace jp {

namespace {

constexpr glm::vec3 kUp{0, 1, 0};
constexpr float kWallGap = 0.1f;       // metres kept between the camera's sphere and a wall
constexpr float kCameraRadius = 0.2f;  // the sphere swept for the camera, so its near plane stays clear
constexpr float kMaxLift = 80;         // degrees the camera may swing up over the animal
constexpr float kSettleWalkSpeed = 0.5f;   // metres per second: slower than this is standing
constexpr float kSettleAheadCos = 0.82f;   // walking within 35 degrees of the camera's view counts as ahead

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

void FollowRig::OnSwitchOff() {
  if (Object* t = target.Get()) FadeTarget(*t, 1);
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
  if (turn != 0) sinceTurn_ = 0;
  yaw_ = std::remainder(yaw_ + turn, 360.0f);
}

void FollowRig::Settle(const Object& t, float dt) {
  const glm::vec3 step = t.Position() - lastTarget_;
  sinceTurn_ += dt;
  if (settleDelay <= 0 || sinceTurn_ < settleDelay || dt <= 0) return;
  const glm::vec2 walked{step.x, step.z};
  const float speed = glm::length(walked) / dt;
  if (speed < kSettleWalkSpeed) return;
  const float yaw = glm::radians(yaw_);
  if (glm::dot(walked / (speed * dt), glm::vec2(std::sin(yaw), std::cos(yaw))) < kSettleAheadCos) return;
  const float behind = std::remainder(YawOf(t.Forward()) - yaw_, 360.0f);
  const float most = settleSpeed * dt;
  yaw_ = std::remainder(yaw_ + std::clamp(behind * (1 - std::exp(-dt)), -most, most), 360.0f);
}

// Where the camera may stand on its way from the look point to `position`: in front of
// walls, at least `minDistance` from the look point, swung up over the animal where there is
// no room behind it. Pulling in is immediate (the camera never sees through a wall); easing
// back out and down takes `pushOutSpeed`.
glm::vec3 FollowRig::KeepClear(const Object& t, const glm::vec3& look, const glm::vec3& position, float dt) {
  World& world = GetWorld();
  const MotionWorld* motion = world.GetService<MotionWorld>();
  Physics* physics = motion ? nullptr : world.GetService<Physics>();
  std::optional<PhysicsMotionWorld> fromPhysics;
  if (physics) motion = &fromPhysics.emplace(*physics, PhysicsMotionWorld::Caster::Camera);
  const glm::vec3 offset = position - look;
  const float length = glm::length(offset);
  if (!motion || length < 1e-3f) return position;

  const glm::vec3 flat{offset.x, 0, offset.z};
  const float flatLength = glm::length(flat);
  const glm::vec3 away = flatLength > 1e-4f ? flat / flatLength : -GetObject().Forward();
  const float elevation = glm::degrees(std::atan2(offset.y, std::max(flatLength, 1e-4f)));
  auto direction = [&](float lift) {
    const float e = glm::radians(std::min(elevation + lift, 89.0f));
    return away * std::cos(e) + kUp * std::sin(e);
  };
  auto clearance = [&](float lift) {
    const glm::vec3 dir = direction(lift);
    MotionHit hit;
    if (!motion->SweepCapsule(look, look + dir * length, kCameraRadius, 2 * kCameraRadius, &t, hit)) return length;
    return std::max(0.0f, hit.distance - kWallGap);
  };

  // The least swing up that leaves room for the minimum distance (or the whole way, when
  // that is shorter): halving the interval a few times is smooth enough for a camera.
  const float needed = std::min(minDistance, length);
  float lift = 0;
  float room = clearance(0);
  if (room < needed) {
    float low = 0, high = kMaxLift;
    float best = clearance(kMaxLift);
    if (best >= needed) {
      for (int i = 0; i < 6; ++i) {
        const float mid = (low + high) / 2;
        const float c = clearance(mid);
        if (c >= needed) high = mid, best = c;
        else low = mid;
      }
      lift = high;
      room = best;
    } else if (best > room) {
      lift = kMaxLift;  // no room anywhere: as far from the head as it gets, and the animal fades
      room = best;
    }
  }

  // Pulled in at once, eased back out: `shownLimit_` is the distance walls allow, -1 while
  // nothing limits it (so that following a moving animal is the damping's alone).
  const float ease = 1 - std::exp(-pushOutSpeed * dt);
  shownLift_ = lift >= shownLift_ ? lift : shownLift_ + (lift - shownLift_) * ease;
  if (room < length) {
    shownLimit_ = shownLimit_ < 0 || room <= shownLimit_ ? room : shownLimit_ + (room - shownLimit_) * ease;
  } else if (shownLimit_ >= 0) {
    shownLimit_ += (length - shownLimit_) * ease;
    if (shownLimit_ >= length - 0.01f) shownLimit_ = -1;
  }
  // The eased swing may still be on its way down: never past what is clear along it.
  const float limit = shownLimit_ < 0 ? length : std::min(shownLimit_, length);
  const float distance = shownLift_ == lift ? limit : std::min(limit, clearance(shownLift_));
  opacity_ = distance >= minDistance || distance >= length ? 1.0f : std::clamp(distance / minDistance, 0.2f, 1.0f);
  return look + direction(shownLift_) * distance;
}

// Fades the drawings of the target (1: as authored). Only opaque parts are touched, and only
// while the camera is closer than its minimum, which needs a wall on every side.
void FollowRig::FadeTarget(Object& t, float opacity) {
  if (opacity >= 1 && fadedTarget_ != &t) return;
  fadedTarget_ = opacity < 1 ? &t : nullptr;
  auto walk = [opacity](auto& self, Object& o) -> void {
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
      auto* r = dynamic_cast<Renderable*>(o.ComponentAt(i));
      if (!r) continue;
      Material& m = r->material;
      if (opacity < 1 && m.blend == BlendMode::Opaque) m.blend = BlendMode::Transparent, m.color.a = 1;
      if (m.blend != BlendMode::Transparent || m.color.a <= 0) continue;
      if (opacity < 1) {
        m.color.a = opacity;
      } else {
        m.blend = BlendMode::Opaque;
        m.color.a = 1;
      }
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) self(self, *o.Child(i));
  };
  walk(walk, t);
}

void FollowRig::OnLateFrame() {
  Object* t = target.Get();
  Object* cam = CameraObject();
  if (!t || !cam) return;
  const float dt = GetWorld().time.DeltaTime();
  if (snap_) {
    yaw_ = YawOf(t->Forward());
    sinceTurn_ = 0;
    shownLimit_ = -1;
    shownLift_ = 0;
    for (const Ref<CameraDragArea>& ref : dragAreas)
      if (CameraDragArea* area = ref.Get()) area->TakeDelta();  // a drag from before the restart is dropped
  } else {
    ReadTurnInput(dt);
    Settle(*t, dt);
  }
  lastTarget_ = t->Position();
  const glm::vec3 look = t->Position() + kUp * lookHeight;
  const glm::vec3 desired = DesiredPosition();
  glm::vec3 position = desired;
  if (!snap_ && damping > 0) position = desired + (cam->Position() - desired) * std::exp(-damping * dt);
  snap_ = false;

  if (avoidWalls) position = KeepClear(*t, look, position, dt);
  if (opacity_ < 1 || fadedTarget_) FadeTarget(*t, opacity_);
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
