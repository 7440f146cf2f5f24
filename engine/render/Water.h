// A transparent, gently moving water surface: a grid in the object's X/Z plane,
// centred on the object, with its waves animated by the renderer on the GPU.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace jp {

class Water : public Component {
 public:
  glm::vec2 size{20, 20};                         // metres in X and Z
  int resolution = 32;                            // grid cells along the longer side
  glm::vec4 shallowColor{0.35f, 0.78f, 0.80f, 0.70f};
  glm::vec4 deepColor{0.10f, 0.42f, 0.60f, 0.85f};
  float waveHeight = 0.06f;                       // metres; the surface moves between the object's height and about 3x this above it
  float waveLength = 3.5f;                        // metres
  float waveSpeed = 0.8f;                         // metres per second
  bool round = false;                             // a pond: the ellipse inside `size`, with a soft shore
  bool openEnds = false;                          // a stretch of a stream: its ends (along X) run on into the next stretch, so only its sides have a shore
};

}  // namespace jp
