// The "OfflineTimer" date-time form.
#include "game/progress/DateTimeCode.h"

#include <algorithm>
#include <charconv>

namespace jp {

namespace {
// Packs an instant and its kind into one 64-bit number, and turns that number into decimal text
// and back. Encoding and decoding share the mask and kind bits, so the two must change together.
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;
constexpr std::uint64_t kLocalKind = std::uint64_t{1} << 63;
constexpr std::uint64_t kUtcKind = std::uint64_t{1} << 62;
}  // namespace

std::int64_t EncodeLocalDateTime(std::int64_t utcTicks) {
  const std::uint64_t ticks = static_cast<std::uint64_t>(utcTicks) & kTicksMask;
  return static_cast<std::int64_t>(ticks | kLocalKind);
}

std::int64_t DecodeToLocalTicks(std::int64_t stored, std::int64_t utcOffsetTicks) {
  // No zone is more than a day from UTC; a wilder offset must not overflow the sum.
  constexpr std::int64_t kDay = 24LL * 3600 * kTicksPerSecond;
  utcOffsetTicks = std::clamp(utcOffsetTicks, -kDay, kDay);
  const std::uint64_t bits = static_cast<std::uint64_t>(stored);
  const std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
  const bool local = (bits & kLocalKind) != 0;
  // With both top bits set a value counts as local; with neither it is returned without the
  // offset.
  const bool utc = (bits & kUtcKind) != 0 && !local;
  return (local || utc) ? ticks + utcOffsetTicks : ticks;
}

std::string DateTimeText(std::int64_t stored) { return std::to_string(stored); }

std::optional<std::int64_t> ParseDateTimeText(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first foreign character, so "12x" leaves ptr short of end and is
  // rejected.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

}  // namespace jp
