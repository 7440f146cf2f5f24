// The marker of an action button: its first child, switched on to show that the
// button is the one to press now. The icon stays visible under it.
#pragma once

#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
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

// Whether the animal is still in the reach of some `Near` (a fruit, a beetle).
template <class Near>
bool AnyInReach(const World& world) {
  bool any = false;
  world.ForEachObject([&any](Object& o) {
    if (any) return;
    const Near* near = o.GetComponent<Near>();
    any = near && near->InReach();
  });
  return any;
}

// The animal has left the reach of one `Near` of several, or has dealt with it: the
// marker of `button` goes off only once no `Near` is left in reach, and then the
// `Other` kind's button is marked again if one of those is still in reach (fruit and
// beetles fall close together, and each entry marks its own button last).
template <class Near, class Other>
void LeftReach(const World& world, const UiManager& ui, const Ref<Object>& button, std::string_view field,
               const Ref<Object>& otherButton, std::string_view otherField) {
  if (AnyInReach<Near>(world)) return;
  ShowButtonMarker(ui, button, false, field);
  if (AnyInReach<Other>(world)) ShowButtonMarker(ui, otherButton, true, otherField);
}

}  // namespace jp
