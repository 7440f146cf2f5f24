// Scrolls the texture of the guide path's line so that its stripes flow along it.
// The offset follows game time, so the stripes stand still while the game is paused.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace jp {

class MovePathTexture : public Component {
 public:
  float scrollSpeed = -0.5f;  // texture repeats per second of game time along U; negative flows towards the line's end

  void OnFirstRun() override;
  void OnFrame() override;

 private:
  Ref<Renderable> rend;  // the drawing component on this object; taken at first run
};

}  // namespace jp
