// Reading the deployment's link settings.
#include "game/play/LinkSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace jp {

namespace {

void ReadInto(LinkSettings& links, const std::filesystem::path& file, const std::string& text, Log& log) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {  // a number out of range (1e999) too
    log.Warning("link settings " + file.string() + ": not valid JSON: " + e.what());
    return;
  }
  if (!j.is_object()) {
    log.Warning("link settings " + file.string() + ": expected an object of links");
    return;
  }
  const std::pair<const char*, std::string*> fields[] = {
      {"storePage", &links.storePage}, {"developerPage", &links.developerPage}, {"privacyPolicy", &links.privacyPolicy}};
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::string* slot = nullptr;
    for (const auto& [name, target] : fields)
      if (it.key() == name) slot = target;
    if (!slot) {
      log.Warning("link settings " + file.string() + ", field " + it.key() + ": unknown link");
      continue;
    }
    if (!it.value().is_string()) {
      log.Warning("link settings " + file.string() + ", field " + it.key() + ": expected a string");
      continue;
    }
    *slot = it.value().get<std::string>();
  }
}

}  // namespace

LinkSettings LinkSettings::Load(const std::filesystem::path& defaults, const std::filesystem::path& override, Log& log) {
  LinkSettings links;
  // A build without link settings has no links; a button that needs one says so when pressed.
  // Read through ReadTextFile, not by a look at the folder: on a phone the defaults are packed
  // inside the app, where only the platform's file functions find them.
  for (const std::filesystem::path& file : {defaults, override}) {
    if (file.empty()) continue;
    if (const std::optional<std::string> text = ReadTextFile(file)) {
      ReadInto(links, file, *text, log);
    } else if (std::error_code ec; std::filesystem::exists(file, ec)) {
      log.Warning("link settings " + file.string() + ": cannot open the file");
    }
  }
  return links;
}

}  // namespace jp
