// Reading and writing a whole file (scene files, scripts, recordings, dumps, pictures).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace jp {

// The file's bytes, or nullopt when it cannot be opened.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);

// Replaces the file's contents with bytes. Empty on success, else why it failed (a full
// disk shows up here, when the bytes are flushed, not at the open).
std::string WriteWholeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace jp
