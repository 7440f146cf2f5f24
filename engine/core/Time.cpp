// Game time and real time.
#include "engine/core/Time.h"

#include <algorithm>

namespace jp {

void Time::BeginFrame(float realDelta) {
  if (fixedDelta_ > 0) realDelta = fixedDelta_;
  unscaledDelta_ = std::clamp(realDelta, 0.0f, kMaxDelta);
  delta_ = unscaledDelta_ * timeScale_;
  gameTime_ += delta_;
  realTime_ += unscaledDelta_;
  ++frameCount_;
}

}  // namespace jp
