// Reading and writing whole files.
#include "engine/core/TextFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace jp {

// Moves whole files as raw bytes in binary mode, so line endings stay as they are; an empty file
// reads as an empty string, distinct from nullopt.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string WriteWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return std::string("cannot open it for writing: ") + std::strerror(errno);
  errno = 0;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so the check must come after it to catch a late write
  // error.
  out.close();
  if (out.fail()) return std::string("could not write it: ") + (errno ? std::strerror(errno) : "write error");
  return {};
}

}  // namespace jp
