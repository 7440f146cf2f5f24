// The options that start the first level headless, as a player with the
// tutorial done, with its store in `dataDir`: what the game benchmarks run.
#pragma once

#include <string>

#include "app/App.h"

namespace jp::bench {

inline AppOptions LevelOptions(const std::string& dataDir) {
  AppOptions o;
  o.headless = true;
  o.quiet = true;
  o.dataDir = dataDir;
  o.startScene = 2;
  o.prefs = {{"TutorialCompleted", "int", "1"}};
  return o;
}

}  // namespace jp::bench
