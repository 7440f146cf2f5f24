// The sun's direction and the lookup of the scene's sun.
#include "engine/render/Light.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace jp {

glm::vec3 Light::DirectionToLight() const { return -GetObject().Forward(); }

Light* FindSun(const World& world) {
  Light* found = nullptr;
  world.ForEachObject([&](Object& o) {
    if (!o.ActiveInHierarchy()) return;
    if (auto* l = o.GetComponent<Light>(); l && l->IsLive() && (!found || l->priority > found->priority)) found = l;
  });
  return found;
}

}  // namespace jp
