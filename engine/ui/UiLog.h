// The log a UI component writes to: its world's, or none while the component
// is not yet attached to a world (built in code, a template being built).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace jp {

inline Log* UiLog(const Component& c) {
  World* world = c.GetObject().GetWorld();
  return world ? &world->log : nullptr;
}

template <class S>
S* UiService(const Component& c) {
  World* world = c.GetObject().GetWorld();
  return world ? world->GetService<S>() : nullptr;
}

}  // namespace jp
