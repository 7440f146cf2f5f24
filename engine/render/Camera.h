// Cameras: the highest-priority camera that is switched on renders the world.
//
// Screen points are pixels with the origin at the bottom-left and y up (the same
// space as UI world positions), over the window size: the world's ScreenSize
// service when there is one (so headless runs agree with the UI layout), else
// the camera's pixelSize, which the renderer keeps equal to its frame size.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace jp {

class World;

struct CameraRay {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};  // unit length
};

class Camera : public Component {
 public:
  float fieldOfView = 60;        // vertical, degrees
  float nearClip = 0.3f;         // metres
  float farClip = 300;           // metres
  int priority = 0;              // the highest live camera renders; ties go to the first found
  bool useSkyGradient = true;    // a vertical sky gradient, else a flat clear colour
  glm::vec4 clearColor{0.55f, 0.78f, 0.95f, 1};
  glm::vec4 skyTopColor{0.36f, 0.62f, 0.92f, 1};
  glm::vec4 skyHorizonColor{0.92f, 0.89f, 0.76f, 1};

  // Frame size in pixels without a ScreenSize service; set by the renderer each frame.
  glm::vec2 pixelSize{1280, 720};

  // The size screen points are measured over (see the top of this file).
  glm::vec2 PixelSize() const;
  float Aspect() const;
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;

  // x, y in screen pixels; z is the distance in metres in front of the camera
  // (negative behind it, where x and y are mirrored and not meaningful).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // A ray from the near plane through a screen pixel (x, y; z is ignored).
  CameraRay ScreenPointToRay(const glm::vec3& screen) const;

  ~Camera() override;
  void OnSwitchOn() override;
  void OnSwitchOff() override;
};

// The camera that renders now: the live camera of highest priority (ties: the
// one switched on first), or null. Live cameras keep a list as they switch on
// and off, so this reads a short list instead of walking the world.
Camera* FindActiveCamera(const World& world);

}  // namespace jp
