// The vibration service.
#include "engine/device/Vibration.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace jp {

// Room for a long session's buzzes, so that a press in play adds no room.
Vibration::Vibration(const Time& time, Log& log) : time_(time), log_(log) { history_.reserve(1024); }

void Vibration::Vibrate(int milliseconds) {
  if (milliseconds <= 0) {
    log_.WarningOnce("vibration-nonpositive",
                     "vibration: asked to vibrate for " + std::to_string(milliseconds) +
                         " ms; only a positive duration vibrates");
    return;
  }
  milliseconds = std::min(milliseconds, kMaxMilliseconds);
  if (motor_) {
    motor_->Rumble(milliseconds);
    return;
  }
  // The record holds the capped length, so a request for 8000 ms is stored as 5000.
  history_.push_back({milliseconds, time_.RealTime()});
}

}  // namespace jp
