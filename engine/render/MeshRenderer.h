// Components that put a mesh on screen. A compound model (an animal, a tree) is
// an object tree whose parts each carry a MeshRenderer with a primitive shape.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace jp {

// What every drawing component shares: its own material instance. Game code that
// scrolls a texture finds this on its object, whatever kind of renderer it is.
class Renderable : public Component {
 public:
  Material material;
  bool visible = true;  // off hides the drawing without switching the object off

  Material& GetMaterial() { return material; }
};

class MeshRenderer : public Renderable {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(Shape s, const glm::vec4& c = {1, 1, 1, 1}) : shape(s) { material.color = c; }

  Shape shape = Shape::Box;
  bool flatShading = false;     // faceted normals (rocks, canopies)
  MeshRef mesh;                 // a custom mesh; when set it replaces `shape`
  bool castsShadow = true;      // into the shadow map on presets that have one
  bool castsBlobShadow = false; // a soft round shadow on the ground under the object, on the other presets
  float blobShadowSize = 1;     // the blob's length in metres, at least the part's own; it narrows to its footprint
};

}  // namespace jp
