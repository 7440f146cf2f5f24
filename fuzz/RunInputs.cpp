// Runs a harness over kept inputs (files, or every file of the folders given) in a build
// without libFuzzer: the seed corpus and the inputs of bugs found. An input that crashes
// takes the process, and the test, with it; the failing file is named first.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzEntry.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    const fs::path at(argv[i]);
    if (fs::is_directory(at)) {
      for (const auto& entry : fs::directory_iterator(at))
        if (entry.is_regular_file()) files.push_back(entry.path());
    } else if (fs::is_regular_file(at)) {
      files.push_back(at);
    } else {
      std::cerr << "no input at " << at << "\n";
      return 2;
    }
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::cerr << "input " << file.filename().string() << "\n";
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::cerr << files.size() << " inputs ran\n";
  return files.empty() ? 2 : 0;
}
