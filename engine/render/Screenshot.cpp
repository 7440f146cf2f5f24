// PNG writing for screenshots (stb_image_write, implemented here once).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

namespace jp {

bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgbaBottomUp, int width, int height,
              std::string* error) {
  // GL rows run bottom to top; PNG rows top to bottom. Pass the last row first
  // with a negative stride instead of copying the image.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  const std::uint8_t* lastRow = rgbaBottomUp.data() + stride * static_cast<std::size_t>(height - 1);
  if (width <= 0 || height <= 0 || rgbaBottomUp.size() < stride * static_cast<std::size_t>(height) ||
      !stbi_write_png(path.c_str(), width, height, 4, lastRow, -static_cast<int>(stride))) {
    if (error) *error = "screenshot " + path + ": the file could not be written (does the folder exist and is it writable?)";
    return false;
  }
  return true;
}

}  // namespace jp
