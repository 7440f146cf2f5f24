// Debug log writer.
#include "game/startup/DebuggerObj.h"

#include "engine/core/Log.h"

namespace jp {

void DebuggerObj::Print(std::string words) { GetLog().Info(std::move(words)); }

}  // namespace jp
