// Reading a whole text file.
#include "engine/core/TextFile.h"

#include <fstream>
#include <sstream>

namespace jp {

std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace jp
