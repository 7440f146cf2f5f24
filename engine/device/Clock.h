// The wall clock in ticks of 100 ns since 0001-01-01 00:00:00, in UTC and in
// local time, the form the offline reward stores. Tests (and reproducible
// headless runs) freeze it at a chosen moment and move it by hand.
#pragma once

#include <cstdint>

namespace jp {

class Clock {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  // 1970-01-01 00:00:00 UTC in ticks since 0001-01-01.
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  // The current instant, UTC.
  std::int64_t UtcNowTicks() const;
  // The same instant on the local wall clock (UTC plus the zone's offset now).
  std::int64_t LocalNowTicks() const { return UtcNowTicks() + LocalOffsetTicks(); }
  // The local zone's offset from UTC now, daylight saving included.
  std::int64_t LocalOffsetTicks() const;

  // Stops the clock at `utcTicks` in a zone `offsetTicks` ahead of UTC.
  void Freeze(std::int64_t utcTicks, std::int64_t offsetTicks = 0);
  // Moves a frozen clock (backwards too, for a clock set back); ignored while running.
  void Advance(double seconds);
  void Unfreeze() { frozen_ = false; }
  bool Frozen() const { return frozen_; }

  // Helpers for readers of the system clock.
  static std::int64_t FromUnixSeconds(double unixSeconds);
  static double ToUnixSeconds(std::int64_t ticks);

 private:
  bool frozen_ = false;
  std::int64_t frozenUtc_ = 0;
  std::int64_t frozenOffset_ = 0;
};

}  // namespace jp
