// A UI element's rectangle, placed inside its parent's rectangle by anchors,
// pivot, position and size (in the canvas's reference units).
//
// The layout (UiSystem, LateWork) writes the object's local position from
// anchoredPosition every frame it places the element: only when something it
// is placed from changed (its fields, its transform, its parent, the window),
// or it was not laid out in the previous pass. When something else moved the object since the
// last layout (a tween, or game code placing a marker at a screen point), the
// layout keeps that position and derives anchoredPosition from it instead; an
// anchoredPosition written since the last layout wins over both.
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace jp {

class RectTransform final : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent's rect; (0,0) is its bottom-left
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};      // fraction of this rect that anchoredPosition places
  glm::vec2 anchoredPosition{0};    // pivot offset from the anchors' reference point, reference units
  glm::vec2 sizeDelta{100, 100};    // size beyond the anchors' span, reference units (the size when anchors meet)

  // --- computed by the layout; valid after the first layout of the element ---
  // This rect in the object's own units, relative to the pivot.
  const Rect& LocalRect() const { return localRect_; }
  // Corners in window pixels: bottom-left, top-left, top-right, bottom-right
  // (they follow the object's rotation and scale, so they need not be axis-aligned).
  const std::array<glm::vec2, 4>& ScreenCorners() const { return corners_; }
  // The axis-aligned bounds of the corners, window pixels; what hit tests use.
  const Rect& ScreenRect() const { return screenRect_; }
  // Window pixels per reference unit along x for this element (canvas scale times object scales).
  float ScreenScale() const { return screenScale_; }
  bool LaidOut() const { return laidOut_; }

  // Places the pivot at a window point now (the layout keeps it), e.g. a marker on a button.
  void SetScreenPosition(glm::vec2 windowPoint);

  // What the last placement was made from (the layout's own bookkeeping): when
  // none of it has changed, nor anything above, the placement still holds and
  // the layout skips the sums.
  struct PlacedFrom {
    glm::vec2 anchorMin{0}, anchorMax{0}, pivot{0}, anchoredPosition{0}, sizeDelta{0};
    glm::vec3 localPosition{0}, localScale{0};
    glm::quat localRotation{0, 0, 0, 0};
    const Object* parent = nullptr;
    bool operator==(const PlacedFrom&) const = default;
  };

 private:
  friend class UiSystem;
  PlacedFrom placedFrom_;
  std::uint64_t placedPass_ = 0;  // the layout pass that last visited it; 0 never
  glm::mat4 world_{1};            // the object's world matrix at its last placement
  Rect localRect_;
  std::array<glm::vec2, 4> corners_{};
  Rect screenRect_;
  float screenScale_ = 1;
  glm::vec2 lastLocal_{0};     // the local position the layout last wrote
  glm::vec2 lastAnchored_{0};  // anchoredPosition as the layout last saw it
  bool laidOut_ = false;
};

}  // namespace jp
