// The general number format.
#include "game/progress/NumberText.h"

#include <charconv>

namespace jp {

// Takes the shortest fixed-point digits that read back as the same float, so 0.1f gives "0.1".
std::string NumberText(float value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

}  // namespace jp
