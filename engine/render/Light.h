// The sun: one directional light that shines along its object's forward (+Z)
// axis, with the sky/ground ambient light and the distance fog of the scene.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace jp {

class World;

class Light : public Component {
 public:
  glm::vec3 color{1.0f, 0.95f, 0.85f};
  float intensity = 1.0f;
  glm::vec3 ambientSky{0.46f, 0.52f, 0.60f};     // light from above
  glm::vec3 ambientGround{0.38f, 0.33f, 0.24f};  // bounce light from below
  bool fog = true;
  glm::vec3 fogColor{0.90f, 0.88f, 0.76f};  // match the camera's sky horizon so far ground melts into the sky
  float fogStart = 40;   // metres from the camera
  float fogEnd = 140;
  float shadowStrength = 0.55f;  // 0 no darkening, 1 black shadows
  // The highest live light lights the world (a level's own sun over the scene's); ties go to the first found.
  int priority = 0;

  // Unit vector from the scene towards the sun.
  glm::vec3 DirectionToLight() const;
};

// The live light of highest priority, the first found on a tie, or null (the renderer then uses a default sun).
Light* FindSun(const World& world);

}  // namespace jp
