// Writes a text to the debug log; a target for scene events.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace jp {

class DebuggerObj : public Component {
 public:
  void Print(const std::string& words);
};

}  // namespace jp
