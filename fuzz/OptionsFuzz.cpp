// The command line: the input is the arguments, one a line.
#include <string>
#include <vector>

#include "app/Options.h"
#include "fuzz/FuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args{"jungle-pride"};
  std::string arg;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\n') {
      args.push_back(arg);
      arg.clear();
    } else if (c != '\0') {  // argv strings cannot hold one
      arg += c;
    }
  }
  if (!arg.empty()) args.push_back(arg);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string message;
  bool exitNow = false;
  jp::ParseOptions(static_cast<int>(args.size()), argv.data(), message, exitNow);
  return 0;
}
