// Entry point of the jungle-pride executable.
#include <iostream>

#include "app/App.h"
#include "app/Options.h"

// Parses the options, then takes the app through Init, Run and Shutdown. Help exits with 0 and bad
// options with 2; a failed Init still shuts down and never exits with 0.
int main(int argc, char** argv) {
  std::string message;
  bool exitNow = false;
  std::optional<jp::AppOptions> options = jp::ParseOptions(argc, argv, message, exitNow);
  if (exitNow) {
    std::cout << message;
    return 0;
  }
  if (!options) {
    std::cerr << "jungle-pride: " << message << "\n";
    return 2;
  }
  jp::App app(std::move(*options));
  if (!app.Init()) {
    const int code = app.Shutdown();
    return code == 0 ? 1 : code;
  }
  app.Run();
  return app.Shutdown();
}
