// Marks the player's animal and carries the point where the guide path begins.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace jp {

class PlayerController : public Component {
 public:
  Ref<Object> PathDirectionStartPos;  // may be empty: the path then starts at the animal itself
};

}  // namespace jp
