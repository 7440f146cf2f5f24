// A push button: pressed on it and released over it, it fires onClick.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace jp {

class Button : public Selectable {
 public:
  SceneEvent onClick;

  // Fires onClick as a click would (when live and interactable). Scripts and
  // keyboard shortcuts use it.
  void Press();

  void PointerUp(glm::vec2 point, bool over) override;
};

}  // namespace jp
