// The UI service: keeps the live canvases, lays out every rect (LateWork),
// routes presses to the top-most element (as Input's PointerHandler), and
// lists what the renderer draws and what scripts may press.
//
// Set up once by the app or a test: ui.Install(world, input, screen) publishes the
// screen size, the input and this service, adds input then UI to the frame, and
// routes the input's presses here.
//
// Draw and hit order: canvases by sortOrder (ties: later switched on on top);
// inside a canvas, depth first in hierarchy order, a parent below its children
// and a later sibling above an earlier one. An object without a RectTransform
// ends the walk of its branch.
//
// A steady frame lays out nothing: the layout walks down only to the elements
// marked as changed (see RectTransform), and the draw list is made again only
// after an element, image, label or canvas switched on or off or moved in the
// hierarchy (UiDrawListChanged).
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Rect.h"

namespace jp {

class Canvas;
class RectTransform;
class Image;
class Text;
class PointerTarget;
class Button;
class Toggle;

// One thing to draw, back to front. The pointers are valid from this frame's
// LateWork until its Render ends (destroys happen after Render). Sizes given
// in reference units (Image::cornerRadius, Text::fontSize, TextRun::size)
// are rect->ScreenScale() pixels each; the quad is rect->ScreenCorners().
struct UiDrawItem {
  const RectTransform* rect = nullptr;
  const Image* image = nullptr;  // exactly one of image and text is set
  const Text* text = nullptr;
  int canvasSortOrder = 0;
};

// What the last layout did (for tests and benchmarks).
struct UiLayoutStats {
  int placed = 0;                // elements placed (canvas rects included)
  bool drawListRemade = false;   // the draw list was made again
};

// Has the world's UI service make its draw list again at the next layout.
// Called by the UI components when they switch on or off.
void UiDrawListChanged(World& world);

// What a press at a point lands on.
struct UiHit {
  Object* element = nullptr;         // the top-most element that takes presses; null: nothing (a world tap)
  PointerTarget* target = nullptr;   // who reacts: the nearest live PointerTarget on it or above it
                                     // that takes presses; null when the element only blocks
};

// A button or toggle a script may press.
struct ClickTarget {
  Object* object = nullptr;
  Button* button = nullptr;   // exactly one of button and toggle is set
  Toggle* toggle = nullptr;
  glm::vec2 centre{0};        // window pixels
  Rect screenRect;
  bool interactable = false;
  const SceneEvent* clickEvent = nullptr;  // onClick or onValueChanged
};

class UiSystem : public System, public PointerHandler {
 public:
  UiSystem();
  // Lays out every live canvas for the current ScreenSize service (1280×720 when
  // none). Runs in LateWork and before the first press of a frame is routed;
  // call it after building UI in code to read rects at once. Allocates nothing
  // in steady state.
  void UpdateLayout(World& world);
  // Lays out one element and the rects above it up to its canvas, whether they
  // are switched on or not, so that a point on a panel never shown yet (a
  // landing marker on a hidden HUD) reads its true place before it shows. Draws
  // nothing. False when the element or an ancestor has no RectTransform, or its
  // canvas has never been laid out. Allocates nothing.
  bool LayOutElement(World& world, Object& element);

  // The element under a window point, as a press there would find it. Uses the
  // last layout.
  UiHit ElementAt(glm::vec2 windowPoint) const;
  Object* ElementObjectAt(glm::vec2 windowPoint) const { return ElementAt(windowPoint).element; }

  // Live buttons and toggles in draw order (top-most last). Allocates; for scripts and tests.
  std::vector<ClickTarget> ClickTargets() const;
  // The click target of one object (null fields when it has neither).
  ClickTarget ClickTargetOf(Object& object) const;

  // This frame's draw list, back to front (see UiDrawItem).
  const std::vector<UiDrawItem>& DrawList() const { return drawList_; }
  const UiLayoutStats& LastLayout() const { return stats_; }

  // The live root canvases in draw order.
  std::vector<Canvas*> Canvases() const;

  // The player's text size: every label draws at its font size times this
  // (kept to 0.5 .. 2), shrinking further where it would overflow its rect.
  void SetTextScale(float scale);
  float TextScale() const { return textScale_; }

  // --- used by Canvas ---
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

  // System
  // Wires `input`, `screen` and this service into `world` (see the top of this file).
  void Install(World& world, Input& input, ScreenSize& screen);

  void BeforeFrame(World& world) override;
  void LateWork(World& world) override;
  // PointerHandler
  bool HandlePointer(World& world, const PointerEvent& event) override;

 private:
  struct Held {
    int pointer = 0;
    Ref<PointerTarget> target;
  };
  struct CanvasEntry {
    Ref<Canvas> canvas;
    std::uint64_t order = 0;  // when it was switched on, for ties
    int sortOrder = 0;        // as the draw list has it
    bool laidOut = false;     // laid out since it was switched on
    glm::vec2 window{0};      // window size and scale of its last layout
    float scale = 0;
  };
  void SortCanvases();
  void LayOutCanvas(CanvasEntry& entry, glm::vec2 window);
  // `moved`: the parent was placed anew in this pass, so this element must be too.
  void LayoutTree(Object& object, const Rect& parentRect, const glm::mat4& parentWorld, int sortOrder, bool moved);
  // Places one element in its parent's rect.
  static void Place(Object& object, RectTransform& rect, const Rect& parentRect, const glm::mat4& parentWorld);
  void AddDrawItems(Object& object, const RectTransform& rect, int sortOrder);
  bool HitTree(Object& object, glm::vec2 point, UiHit& hit) const;
  void DropGoneHolds();

  std::vector<CanvasEntry> canvases_;
  std::vector<UiDrawItem> drawList_;
  std::vector<Held> held_;
  std::uint64_t nextOrder_ = 1;
  std::uint64_t laidOutFrame_ = ~0ull;
  float textScale_ = 1;
  bool drawListDirty_ = true;
  bool remaking_ = false;  // this pass makes the draw list again
  UiLayoutStats stats_;
  friend void UiDrawListChanged(World& world);
};

}  // namespace jp
