// Debug log writer.
#include "game/startup/DebuggerObj.h"

#include "engine/core/Log.h"

namespace jp {

void DebuggerObj::Print(const std::string& words) { GetLog().Info(words); }

}  // namespace jp
