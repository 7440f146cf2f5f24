// The root of a UI tree: its object's transform maps reference units to window
// pixels, so the world position of anything under it is in window pixels
// (origin bottom-left, y up).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace jp {

enum class CanvasScale {
  Fit,          // scale = min(w / referenceWidth, h / referenceHeight): everything stays on screen
  MatchHeight,  // scale = h / referenceHeight: a wider window shows more at the sides
  MatchWidth,   // scale = w / referenceWidth
  PixelSize,    // scale = 1: one unit is one pixel
};

class Canvas final : public Component {
 public:
  CanvasScale scaleMode = CanvasScale::Fit;
  glm::vec2 referenceResolution{1920, 1080};  // pixels of the layout the scenes are drawn for
  int sortOrder = 0;  // higher draws on top and is hit first; ties: the canvas switched on later is on top

  // Computed by the layout each frame; 1 until the first layout.
  float ScaleFactor() const { return scaleFactor_; }

  void OnSwitchOn() override;   // registers with the UiSystem service
  void OnSwitchOff() override;  // unregisters

 private:
  friend class UiSystem;
  float scaleFactor_ = 1;
  bool registered_ = false;
};

}  // namespace jp
