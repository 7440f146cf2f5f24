// The arrow at the screen's edge.
#include "game/guidance/TargetArrow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/guidance/PathDrawScript.h"

namespace jp {

EdgeArrow PlaceEdgeArrow(glm::vec3 screenPoint, glm::vec2 screen, glm::vec2 low, glm::vec2 high) {
  EdgeArrow out;
  const glm::vec2 centre = (low + high) * 0.5f;
  const glm::vec2 half = glm::max((high - low) * 0.5f, glm::vec2(1));
  const bool inFront = screenPoint.z > 0;
  if (inFront && screenPoint.x >= 0 && screenPoint.x <= screen.x && screenPoint.y >= 0 && screenPoint.y <= screen.y)
    return out;
  // A point behind the camera projects mirrored through the screen's centre: turn it back.
  glm::vec2 d = glm::vec2(screenPoint) - screen * 0.5f;
  if (!inFront) d = -d;
  if (glm::length(d) < 1e-3f) d = {0, -1};  // straight behind: point down, the way back
  const float k = std::min(half.x / std::max(std::abs(d.x), 1e-6f), half.y / std::max(std::abs(d.y), 1e-6f));
  out.show = true;
  out.position = centre + d * k;
  out.angle = std::atan2(d.y, d.x) * 57.2957795f;
  return out;
}

void TargetArrow::OnLateFrame() {
  Object* arrow = Arrow.Get();
  if (!arrow) return;
  World& world = GetWorld();
  // The current target is the live guide path's; missions switch one off and the next on.
  if (!target_ || !target_->GetObject().ActiveInHierarchy()) target_ = world.FindFirst<PathDrawScript>();
  const Camera* camera = FindActiveCamera(world);
  const Canvas* canvas = nullptr;
  for (Object* o = arrow->Parent(); o && !canvas; o = o->Parent()) canvas = o->GetComponent<Canvas>();
  EdgeArrow place;
  if (target_ && camera && canvas && canvas->ScaleFactor() > 0) {
    const float scale = canvas->ScaleFactor();
    const glm::vec2 screen = camera->PixelSize();
    const glm::vec2 low = glm::min(glm::vec2(Margin, BottomMargin) * scale, screen * 0.5f);
    const glm::vec2 high = glm::max(screen - glm::vec2(Margin) * scale, screen * 0.5f);
    place = PlaceEdgeArrow(camera->WorldToScreenPoint(target_->GetObject().Position()), screen, low, high);
    if (place.show) {
      if (auto* rect = arrow->GetComponent<RectTransform>()) rect->SetScreenPosition(place.position);
      arrow->SetLocalEulerAngles({0, 0, place.angle});
    }
  }
  if (arrow->ActiveSelf() != place.show) arrow->SetActive(place.show);
}

}  // namespace jp
