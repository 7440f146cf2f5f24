// A ray in world space: what a camera gives for a screen point and what raycasts take.
#pragma once

#include <glm/glm.hpp>

namespace jp {

struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};  // need not be unit length; queries normalise it
};

}  // namespace jp
