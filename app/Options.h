// The command line of the jungle-pride executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jp {

struct PrefSetting {
  std::string key;
  std::string kind;  // "int", "float" or "string"
  std::string value;
};

struct AppOptions {
  bool headless = false;
  std::string dataDir;        // empty: the default store location
  std::string contentDir;     // empty: the built-in content folder
  std::string fontDir;        // folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf; empty: the system's
  float fixedDt = 0;          // 0: real frame time (window), 1/60 headless
  std::int64_t frames = -1;   // -1: no frame limit
  float seconds = -1;         // -1: no time limit
  std::uint64_t seed = 1;
  std::string logFile;
  int startScene = 0;
  std::optional<int> level;      // sets CurrentLevel before the first scene loads
  std::optional<int> character;  // sets SelectedCharacterIndex
  std::vector<PrefSetting> prefs;
  std::string dumpState;
  bool quiet = false;  // do not echo the log to stdout

  // Platform, scripted input, recording and replay (app/InputScript.h, app/Recording.h).
  std::string inputScript;  // --input-script FILE
  std::string record;       // --record FILE
  std::string replay;       // --replay FILE
  bool offline = false;     // report no internet connection
  std::string gpuName;      // graphics device name the game sees; empty: the driver's
  bool fullscreen = false;
  std::string screenshot;   // --screenshot FILE: a frame as a PNG (headless: offscreen GL)
  std::int64_t screenshotAtFrame = -1;  // --at-frame N: that frame instead of the last one
  std::int64_t screenshotEvery = 0;     // --screenshot-every N: every Nth frame into screenshotDir
  std::string screenshotDir;

  // The autoplay bot (app/Autoplay.h).
  bool autoplay = false;          // --autoplay: the bot plays the story from the first scene
  bool loop = false;              // --loop: the story again and again (with --autoplay)
  double autoplayLimit = 240;     // --autoplay-limit S: real seconds a level may take before the bot gives up
};

// Parses argv. Returns nullopt and a one-line reason on a bad option or value;
// `exitNow` is set for --help (the help text is in `message`).
std::optional<AppOptions> ParseOptions(int argc, char** argv, std::string& message, bool& exitNow);

// "KEY=KIND:VALUE" → PrefSetting; nullopt with a reason when malformed.
std::optional<PrefSetting> ParsePrefSetting(const std::string& text, std::string& error);

}  // namespace jp
