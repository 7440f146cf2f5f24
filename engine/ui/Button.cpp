// Push buttons.
#include "engine/ui/Button.h"

#include "engine/ui/UiLog.h"

namespace jp {

// Releases over the button and direct calls both pass this check, so neither fires while
// non-interactable.
void Button::Press() {
  if (!IsLive() || !interactable) return;
  onClick.Fire(UiLog(*this));
}

void Button::PointerUp(glm::vec2 point, bool over) {
  Selectable::PointerUp(point, over);
  if (over) Press();
}

}  // namespace jp
