// Delayed calls in game time.
#include "engine/core/DelayedCalls.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace jp {

namespace {
constexpr double kTimeEpsilon = 1e-5;  // absorbs float drift in summed frame deltas
}

void DelayedCalls::Add(const Component& owner, std::string_view name, double due, float interval,
                       std::int64_t frame, std::function<void()> call) {
  calls_.push_back({&owner, std::string(name), due, interval, frame, std::move(call), false});
}

void DelayedCalls::Cancel(const Component& owner, std::string_view name) {
  for (Call& c : calls_)
    if (c.owner == &owner && c.name == name) c.cancelled = true;
}

void DelayedCalls::CancelAll(const Component& owner) {
  for (Call& c : calls_)
    if (c.owner == &owner) c.cancelled = true;
}

bool DelayedCalls::Has(const Component& owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return !c.cancelled && c.owner == &owner && c.name == name; });
}

void DelayedCalls::Tick(const Time& time) {
  const std::size_t count = calls_.size();  // calls added while running wait for the next frame
  for (std::size_t i = 0; i < count; ++i) {
    if (calls_[i].cancelled || calls_[i].frameAdded >= time.FrameCount()) continue;
    if (calls_[i].due > time.GameTime() + kTimeEpsilon) continue;
    std::function<void()> fn = std::move(calls_[i].fn);
    const bool repeating = calls_[i].interval >= 0;
    if (!repeating) calls_[i].cancelled = true;
    fn();
    // The vector may have grown during the call; index i is still the same call.
    if (repeating && !calls_[i].cancelled) {
      calls_[i].fn = std::move(fn);
      calls_[i].due += std::max(calls_[i].interval, 1e-4f);
    }
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace jp
