// Rect transform helpers; the layout itself is in UiSystem.cpp.
#include "engine/ui/RectTransform.h"

#include "engine/core/Object.h"

namespace jp {

void RectTransform::SetScreenPosition(glm::vec2 windowPoint) {
  Object& o = GetObject();
  o.SetPosition({windowPoint.x, windowPoint.y, o.Position().z});
}

}  // namespace jp
