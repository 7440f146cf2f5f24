// The follow rig: keeps a camera behind and above the player's animal, turned
// by drags on a camera touch area or a screen region, the mouse and the right
// stick, and kept clear of walls that would hide the animal (and of the camera-only
// colliders of tree crowns, which animals walk under): it pulls in in front
// of them, but never closer to the animal's head than `minDistance`; where that
// is not room enough it rises over the animal, and where even that fails the
// animal fades instead of filling the screen. Left alone while the animal walks
// on ahead, the rig settles back behind it. The camera
// always looks along the rig's yaw (pitched down to the animal), so the stick's
// directions stay put while the camera catches up.
//
// Switching the rig on puts the camera straight behind the animal (no swing),
// so switching it off and on again restarts it. The rig only moves its camera
// object, in the late phase of the frame; it never changes cameras' switches or
// priorities, so a camera of higher priority (a cut scene's) renders over it
// for as long as that camera is on, and the rig is in place when it ends.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace jp {

class CameraDragArea;

class FollowRig : public Component {
 public:
  Ref<Object> target;             // the animal followed; empty: the rig waits
  Ref<Object> camera;             // the object moved (it carries the Camera); empty: this object
  float distance = 6;             // metres behind the target, along the ground
  float height = 2.6f;            // metres above the target's feet
  float lookHeight = 1;           // the point looked at, metres above the feet
  float damping = 8;              // per second: how fast the camera catches up; 0 = rigid
  float yawSpeed = 150;           // degrees per second at full right stick
  float dragDegreesPerPixel = 0.25f;
  // UI touch areas whose drags turn the camera (the HUD has one, the tutorial layer its
  // own); areas that are gone are skipped.
  std::vector<Ref<CameraDragArea>> dragAreas;
  // A screen region (fractions of the window: x, y, width, height, origin
  // bottom-left) where a press no UI element takes starts a drag; zero size: none.
  glm::vec4 dragRect{0};
  bool avoidWalls = true;         // keep the camera in front of solid colliders between it and the target
  float minDistance = 1.8f;       // metres: closest the camera comes to the look point (the animal's head)
  float pushOutSpeed = 3;         // per second: how fast it eases back out (and down) once a wall is gone
  // Seconds without a camera turn after which the rig swings back behind an animal that
  // walks on ahead (not sideways, which would make it circle); 0: never.
  float settleDelay = 1.5f;
  float settleSpeed = 45;         // degrees per second at most while settling

  // The rig's direction of view about world up, degrees (0 looks along +Z).
  float Yaw() const { return yaw_; }
  void SetYaw(float degrees) { yaw_ = degrees; }
  void Turn(float degrees) { yaw_ += degrees; }
  // Behind the target at once, at the next late phase.
  void Restart();
  // Where the camera goes for the current yaw, before damping and walls.
  glm::vec3 DesiredPosition() const;
  // How opaque the rig leaves the target's drawings: 1, or less while the camera is closer
  // than `minDistance` because there was no room at all.
  float TargetOpacity() const { return opacity_; }

  void OnSwitchOn() override;
  void OnSwitchOff() override;
  void OnLateFrame() override;

 private:
  void ReadTurnInput(float dt);
  void Settle(const Object& target, float dt);
  glm::vec3 KeepClear(const Object& target, const glm::vec3& look, const glm::vec3& position, float dt);
  void FadeTarget(Object& target, float opacity);
  Object* CameraObject();

  float yaw_ = 0;
  float sinceTurn_ = 0;        // seconds since the last camera turn
  glm::vec3 lastTarget_{0};    // the target's position in the previous late phase
  float shownLimit_ = -1;      // eased distance from the look point that walls allow; -1: none
  float shownLift_ = 0;        // eased upward swing, degrees, while rising over the animal
  float opacity_ = 1;
  const Object* fadedTarget_ = nullptr;  // compared only, never dereferenced: the target last faded
  bool snap_ = true;
  int dragFinger_ = -1;       // finger dragging in dragRect, -1: none
  glm::vec2 dragLast_{0};
};

}  // namespace jp
