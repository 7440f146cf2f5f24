// The three links the game opens: its store page, the developer's page on the
// store and the privacy policy. Deployment settings, read from
// content/settings/links.json; a links.json in the data folder overrides it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace jp {

class Log;

struct LinkSettings {
  std::string storePage;
  std::string developerPage;
  std::string privacyPolicy;

  // Reads `defaults`, then `override`, each when it exists. A broken file is
  // logged and leaves the links it would have set as they were.
  static LinkSettings Load(const std::filesystem::path& defaults, const std::filesystem::path& override, Log& log);

  // The address the button command opens: "RateOnStore" the store page, "MoreGames" the
  // developer page, "PrivacyPolicy" the privacy policy; empty when `links` is null.
  // Nullopt for every other command.
  static std::optional<std::string> ForCommand(const LinkSettings* links, std::string_view command);
};

}  // namespace jp
