// The 64-bit date-time form kept under "OfflineTimer": bits 0-61 hold the
// instant as UTC ticks of 100 ns since 0001-01-01 00:00:00, bits 62-63 its kind
// (local time: bit 63 set, bit 62 clear, so the stored number is negative). It
// is stored as plain decimal text with a leading minus sign.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace jp {

constexpr std::int64_t kTicksPerSecond = 10'000'000;

// UTC ticks → the stored local-time value.
std::int64_t EncodeLocalDateTime(std::int64_t utcTicks);
// The stored value → local ticks, using `utcOffsetTicks` (the time zone's current
// offset) for local and UTC kinds; unspecified-kind values are taken as they are.
std::int64_t DecodeToLocalTicks(std::int64_t stored, std::int64_t utcOffsetTicks);
// Decimal text, "-8584..." for local values; parsing rejects anything else
// (signs in the middle, spaces, overflow) with nullopt.
std::string DateTimeText(std::int64_t stored);
std::optional<std::int64_t> ParseDateTimeText(std::string_view text);

}  // namespace jp
