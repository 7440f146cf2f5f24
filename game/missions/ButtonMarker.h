// The marker of an action button: its first child, switched on to show that the
// button is the one to press now. The icon stays visible under it.
#pragma once

#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/play/Switch.h"
#include "game/play/UiManager.h"

namespace jp {

inline void ShowButtonMarker(const UiManager& ui, const Ref<Object>& button, bool on, std::string_view field) {
  Object* b = button.Get();
  if (!b) {
    MissingReference(ui, field);
    return;
  }
  if (Object* marker = b->Child(0)) marker->SetActive(on);
  else MissingReference(ui, std::string(field) + " (a marker as its first child)");
}

}  // namespace jp
