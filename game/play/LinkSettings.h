// The three links the game opens: its store page, the developer's page on the
// store and the privacy policy. Deployment settings, read from
// content/settings/links.json; a links.json in the data folder overrides it.
#pragma once

#include <filesystem>
#include <string>

namespace jp {

class Log;

struct LinkSettings {
  std::string storePage;
  std::string developerPage;
  std::string privacyPolicy;

  // Reads `defaults`, then `override`, each when it exists. A broken file is
  // logged and leaves the links it would have set as they were.
  static LinkSettings Load(const std::filesystem::path& defaults, const std::filesystem::path& override, Log& log);
};

}  // namespace jp
