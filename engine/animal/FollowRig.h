// The follow rig: keeps a camera behind and above the player's animal, turned
// by drags on a camera touch area or a screen region, the mouse and the right
// stick, and pulled in front of walls that would hide the animal. The camera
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

  // The rig's direction of view about world up, degrees (0 looks along +Z).
  float Yaw() const { return yaw_; }
  void SetYaw(float degrees) { yaw_ = degrees; }
  void Turn(float degrees) { yaw_ += degrees; }
  // Behind the target at once, at the next late phase.
  void Restart();
  // Where the camera goes for the current yaw, before damping and walls.
  glm::vec3 DesiredPosition() const;

  void OnSwitchOn() override;
  void OnLateFrame() override;

 private:
  void ReadTurnInput(float dt);
  Object* CameraObject();

  float yaw_ = 0;
  bool snap_ = true;
  int dragFinger_ = -1;       // finger dragging in dragRect, -1: none
  glm::vec2 dragLast_{0};
};

}  // namespace jp
