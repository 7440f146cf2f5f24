// Shared bits for the settings store tests: a fresh folder per test, captured warnings,
// and byte-level file helpers for building broken files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/SettingsStore.h"

namespace jp::test {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, with no error.
inline std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content and closes the file on return, so a store can open it at once. The
// parent folder must already exist.
inline void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Appends to the file name without a separator, so settings.db and -wal give settings.db-wal,
// where the / operator would give a child path.
inline fs::path WithSuffix(fs::path file, const std::string& suffix) {
  file += suffix;
  return file;
}

// Float values compare by bits so NaN payloads and -0 count.
inline bool SameValue(const StoreValue& a, const StoreValue& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case StoreKind::Int: return a.i == b.i;
    case StoreKind::Float:
      return std::bit_cast<std::uint32_t>(a.f) == std::bit_cast<std::uint32_t>(b.f);
    case StoreKind::String: return a.s == b.s;
  }
  return false;
}

// Stores from Open hold a callback into this fixture, so they must be gone before it is.
class StoreDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so pattern must be writable and holds the real
    // folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "jp-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "settings.db";
  }
  void TearDown() override {
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::unique_ptr<SettingsStore> Open(const fs::path& file) {
    return SettingsStore::OpenFile(file, [this](const std::string& w) { warnings_.push_back(w); });
  }
  std::unique_ptr<SettingsStore> Open() { return Open(file_); }

  fs::path dir_;
  fs::path file_;
  std::vector<std::string> warnings_;
};

}  // namespace jp::test
