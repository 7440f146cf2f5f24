// The wall clock.
#include "engine/device/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace jp {

std::int64_t Clock::UtcNowTicks() const {
  if (frozen_) return frozenUtc_;
  using namespace std::chrono;
  const auto sinceEpoch = system_clock::now().time_since_epoch();
  // 100 ns ticks: nanoseconds / 100, exact for every clock resolution we meet.
  return kUnixEpochTicks + duration_cast<nanoseconds>(sinceEpoch).count() / 100;
}

std::int64_t Clock::LocalOffsetTicks() const {
  if (frozen_) return frozenOffset_;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff: glibc, bionic and the BSDs all have it, and it carries daylight saving.
  return static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

void Clock::Freeze(std::int64_t utcTicks, std::int64_t offsetTicks) {
  frozen_ = true;
  frozenUtc_ = utcTicks;
  frozenOffset_ = offsetTicks;
}

void Clock::Advance(double seconds) {
  if (frozen_) frozenUtc_ += static_cast<std::int64_t>(std::llround(seconds * kTicksPerSecond));
}

std::int64_t Clock::FromUnixSeconds(double unixSeconds) {
  return kUnixEpochTicks + static_cast<std::int64_t>(std::llround(unixSeconds * kTicksPerSecond));
}

double Clock::ToUnixSeconds(std::int64_t ticks) {
  return static_cast<double>(ticks - kUnixEpochTicks) / kTicksPerSecond;
}

}  // namespace jp
