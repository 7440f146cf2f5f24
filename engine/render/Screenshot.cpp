// PNG writing for screenshots (stb_image_write, implemented here once).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/TextFile.h"

namespace jp {

bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgbaBottomUp, int width, int height,
              std::string* error) {
  // GL rows run bottom to top; PNG rows top to bottom. Pass the last row first
  // with a negative stride instead of copying the image.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  if (width <= 0 || height <= 0 || rgbaBottomUp.size() < stride * static_cast<std::size_t>(height)) {
    if (error) *error = "screenshot " + path + ": there is no picture to write";
    return false;
  }
  const std::uint8_t* lastRow = rgbaBottomUp.data() + stride * static_cast<std::size_t>(height - 1);
  // Encoded in memory and written here, so that a write that fails (a full disk) is
  // seen: stb's own file writing does not check.
  std::string png;
  const auto append = [](void* to, void* data, int size) {
    static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, lastRow, -static_cast<int>(stride))) {
    if (error) *error = "screenshot " + path + ": the picture could not be encoded";
    return false;
  }
  if (const std::string why = WriteWholeFile(path, png); !why.empty()) {
    if (error) *error = "screenshot " + path + ": " + why;
    return false;
  }
  return true;
}

}  // namespace jp
