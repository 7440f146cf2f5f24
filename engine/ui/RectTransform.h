// A UI element's rectangle, placed inside its parent's rectangle by anchors,
// pivot, position and size (in the canvas's reference units).
//
// The layout (UiSystem, LateWork) places an element only when something it is
// placed from changed since its last placement: one of the fields below, its
// object's transform or parent, its switching on, or the window. A change marks
// the element, and every rect above it up to its canvas learns that something
// below has changed, so the layout walks down to the changes and nowhere else;
// an element placed anew places everything under it anew too.
//
// The layout writes the object's local position from anchoredPosition. When
// something else moved the object since the last layout (a tween, or game code
// placing a marker at a screen point), the layout keeps that position and
// derives anchoredPosition from it instead; an anchoredPosition written since
// the last layout wins over both. A tween that starts from the object's position
// has the element placed first, so that an element never laid out yet (on a
// panel just shown) moves from its own place, not from its parent's centre.
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Rect.h"

namespace jp {

class ComponentRegistry;
class TextureNames;

class RectTransform final : public Component, public TransformWatcher {
 public:
  // --- what the element is placed from (reference units) ---
  glm::vec2 AnchorMin() const { return anchorMin_; }  // fractions of the parent's rect; (0,0) is its bottom-left
  glm::vec2 AnchorMax() const { return anchorMax_; }
  glm::vec2 Pivot() const { return pivot_; }  // fraction of this rect that anchoredPosition places
  // The pivot's offset from the anchors' reference point.
  glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
  // Size beyond the anchors' span (the size when the anchors meet).
  glm::vec2 SizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(glm::vec2 value) { Assign(anchorMin_, value); }
  void SetAnchorMax(glm::vec2 value) { Assign(anchorMax_, value); }
  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
  }
  void SetPivot(glm::vec2 value) { Assign(pivot_, value); }
  void SetAnchoredPosition(glm::vec2 value) { Assign(anchoredPosition_, value); }
  void SetSizeDelta(glm::vec2 value) { Assign(sizeDelta_, value); }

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
  // How many times the layout has placed this element (for tests and benchmarks
  // of the layout's work).
  std::uint64_t Placements() const { return placements_; }

  // Places the pivot at a window point now (the layout keeps it), e.g. a marker on a button.
  void SetScreenPosition(glm::vec2 windowPoint);
  // Has the element and everything under it placed anew at the next layout:
  // for a change the layout cannot see by itself (a label's new text).
  void MarkDirty();

  void OnCreate() override;      // starts watching the object's transform
  void OnSwitchOn() override;    // placed anew, and drawn again
  void OnSwitchOff() override;   // drawn no more
  void OnDestroyed() override;   // stops watching
  // TransformWatcher
  void TransformChanged() override;
  void ParentChanged() override;
  void BeforeRead() override;  // placed now, with the rects above it (UiSystem::LayOutElement)

 private:
  friend class UiSystem;
  friend void RegisterUiTypes(ComponentRegistry& registry, const TextureNames& sprites);
  void Assign(glm::vec2& field, glm::vec2 value) {
    if (field == value) return;
    field = value;
    MarkDirty();
  }

  glm::vec2 anchorMin_{0.5f, 0.5f};
  glm::vec2 anchorMax_{0.5f, 0.5f};
  glm::vec2 pivot_{0.5f, 0.5f};
  glm::vec2 anchoredPosition_{0};
  glm::vec2 sizeDelta_{100, 100};

  bool dirty_ = true;        // this element must be placed anew
  bool belowDirty_ = false;  // an element somewhere under this one must be
  bool placing_ = false;     // the layout is writing the object's transform itself
  std::uint64_t placements_ = 0;
  glm::mat4 world_{1};  // the object's world matrix at its last placement
  Rect localRect_;
  std::array<glm::vec2, 4> corners_{};
  Rect screenRect_;
  float screenScale_ = 1;
  glm::vec2 lastLocal_{0};     // the local position the layout last wrote
  glm::vec2 lastAnchored_{0};  // anchoredPosition as the layout last saw it
  bool laidOut_ = false;
};

}  // namespace jp
