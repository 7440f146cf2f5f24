// Camera matrices and the screen/world conversions, in our left-handed world:
// a camera looks along its object's +Z with +X to the right of the screen.
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace jp {

glm::vec2 Camera::PixelSize() const {
  if (const auto* screen = GetWorld().GetService<ScreenSize>(); screen && screen->width > 0 && screen->height > 0)
    return {static_cast<float>(screen->width), static_cast<float>(screen->height)};
  return pixelSize;
}

float Camera::Aspect() const {
  const glm::vec2 size = PixelSize();
  return size.y > 0 ? size.x / size.y : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
  const Object& o = GetObject();
  const glm::quat r = o.Rotation();
  const glm::vec3 eye = o.Position();
  return glm::lookAtLH(eye, eye + r * glm::vec3(0, 0, 1), r * glm::vec3(0, 1, 0));
}

glm::mat4 Camera::ProjectionMatrix() const {
  const float nearPlane = nearClip > 1e-4f ? nearClip : 1e-4f;
  const float farPlane = farClip > nearPlane ? farClip : nearPlane + 1;
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearPlane, farPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec2 size = PixelSize();
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1);
  const glm::vec4 clip = ProjectionMatrix() * view;
  if (std::abs(clip.w) < 1e-7f) return {size.x / 2, size.y / 2, view.z};
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, view.z};
}

CameraRay Camera::ScreenPointToRay(const glm::vec3& screen) const {
  const glm::vec2 size = PixelSize();
  const glm::mat4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
  const glm::vec2 ndc{size.x > 0 ? screen.x / size.x * 2 - 1 : 0, size.y > 0 ? screen.y / size.y * 2 - 1 : 0};
  glm::vec4 nearPoint = inv * glm::vec4(ndc, -1, 1);
  glm::vec4 farPoint = inv * glm::vec4(ndc, 1, 1);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

namespace {
// Live cameras of every world, in the order they switched on: a handful at most.
// Cameras live on the main thread, like every component.
std::vector<Camera*>& LiveCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

void Camera::OnSwitchOn() {
  std::vector<Camera*>& live = LiveCameras();
  if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void Camera::OnSwitchOff() { std::erase(LiveCameras(), this); }

// A world freed without callbacks (its destructor) frees live cameras too.
Camera::~Camera() { std::erase(LiveCameras(), this); }

Camera* FindActiveCamera(const World& world) {
  Camera* best = nullptr;
  for (Camera* cam : LiveCameras())
    if (&cam->GetWorld() == &world && cam->IsLive() && (!best || cam->priority > best->priority)) best = cam;
  return best;
}

}  // namespace jp
