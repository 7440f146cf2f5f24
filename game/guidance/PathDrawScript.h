// The guide path to the target this component sits on: a line along the
// navigation mesh from the player's animal, redrawn while the path is on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace jp {

class PathDrawScript : public Component {
 public:
  // Waits `delay` seconds of game time, then starts the drawing loop on this component.
  Routine Initialize(float delay);
};

}  // namespace jp
