// Reading a whole text file (scene files, scripts, recordings).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace jp {

// The file's bytes, or nullopt when it cannot be opened.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);

}  // namespace jp
