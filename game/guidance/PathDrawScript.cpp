// The guide path.
#include "game/guidance/PathDrawScript.h"

namespace jp {

Routine PathDrawScript::Initialize(float delay) { co_await WaitSeconds(delay); }

}  // namespace jp
