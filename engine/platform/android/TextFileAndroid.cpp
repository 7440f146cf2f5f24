// Reading a whole text file on a phone: through SDL's file functions, which find a relative
// path among the app's packed assets and an absolute one on the device's storage.
#include <SDL.h>

#include "engine/core/TextFile.h"

namespace jp {

std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
  SDL_RWops* in = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!in) return std::nullopt;
  std::string text;
  char buffer[16384];
  for (;;) {
    const size_t n = SDL_RWread(in, buffer, 1, sizeof buffer);
    if (n == 0) break;
    text.append(buffer, n);
  }
  SDL_RWclose(in);
  return text;
}

}  // namespace jp
