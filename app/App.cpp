// The game application.
#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/ui/Text.h"
#include "game/progress/PlayerPrefsManager.h"

#ifndef JP_DEFAULT_CONTENT_DIR
#define JP_DEFAULT_CONTENT_DIR "content"
#endif

namespace jp {

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() { PlayerPrefsManager::UseStore(nullptr); }

bool App::Init() {
  if (!options_.logFile.empty()) {
    logFile_.open(options_.logFile, std::ios::out | std::ios::trunc);
    if (!logFile_) std::cerr << "jungle-pride: cannot write the log file " << options_.logFile << "\n";
  }
  world_.log.SetSink([this](const LogLine& line) {
    const char* prefix = line.level == LogLevel::Warning ? "warning: " : "";
    if (!options_.quiet) std::cout << prefix << line.text << "\n" << std::flush;
    if (logFile_) logFile_ << prefix << line.text << "\n" << std::flush;
  });

  world_.random.Seed(options_.seed);
  float fixedDt = options_.fixedDt;
  if (fixedDt <= 0 && options_.headless) fixedDt = 1.0f / 60.0f;
  world_.time.SetFixedDelta(fixedDt);

  // The store first: scenes read progress from their first frame.
  auto warn = [this](const std::string& text) { world_.log.Warning(text); };
  const std::filesystem::path file =
      options_.dataDir.empty() ? DefaultStoreFile() : std::filesystem::path(options_.dataDir) / "settings.db";
  store_ = SettingsStore::OpenFile(file, warn);
  world_.SetService<SettingsStore>(store_.get());
  PlayerPrefsManager::ResetStatics();
  PlayerPrefsManager::UseStore(store_.get());
  if (!ApplyPrefs()) return false;
  if (options_.level) PlayerPrefsManager::CurrentLevel = *options_.level;
  if (options_.character) PlayerPrefsManager::SelectedCharacterIndex = *options_.character;

  AddTextReader([](const Object& o) -> std::optional<std::string> {
    if (const Text* t = o.GetComponent<Text>()) return t->text;
    return std::nullopt;
  });

  RegisterAllTypes(registry_);
  const std::string contentDir = options_.contentDir.empty() ? JP_DEFAULT_CONTENT_DIR : options_.contentDir;
  content_ = std::make_unique<Content>(contentDir, registry_);
  std::string error;
  if (!content_->LoadBuildList(error)) {
    world_.log.Warning(error);
    std::cerr << "jungle-pride: " << error << "\n";
    exitCode_ = 1;
    return false;
  }
  world_.SetSceneSource(content_.get());
  // Fold the store's write-ahead log in at scene loads, never in the middle of play.
  world_.SubscribeSceneLoaded([this](Scene&, LoadMode) { store_->Checkpoint(); });

  if (options_.startScene >= content_->SceneCount()) {
    std::cerr << "jungle-pride: --start-scene " << options_.startScene << ": the build list has "
              << content_->SceneCount() << " scenes\n";
    exitCode_ = 2;
    return false;
  }
  if (!world_.LoadSceneNow(options_.startScene)) {
    std::cerr << "jungle-pride: " << world_.log.Lines().back().text << "\n";
    exitCode_ = 1;
    return false;
  }
  return true;
}

bool App::ApplyPrefs() {
  for (const PrefSetting& p : options_.prefs) {
    if (p.kind == "int") store_->SetInt(p.key, std::stoi(p.value));
    else if (p.kind == "float") store_->SetFloat(p.key, std::stof(p.value));
    else store_->SetString(p.key, p.value);
  }
  return true;
}

bool App::LimitReached() const {
  if (world_.QuitRequested()) return true;
  if (options_.frames >= 0 && world_.time.FrameCount() >= options_.frames) return true;
  if (options_.seconds >= 0 && world_.time.RealTime() + 1e-6 >= options_.seconds) return true;
  return false;
}

void App::Run() {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (!LimitReached()) {
    const auto now = Clock::now();
    const float delta = std::chrono::duration<float>(now - last).count();
    last = now;
    world_.RunFrame(delta);
    if (!world_.time.IsFixedDelta()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

int App::Shutdown() {
  // The objects as the run left them, before quitting unloads the scenes.
  nlohmann::json objects = nlohmann::json::array();
  if (!options_.dumpState.empty()) {
    world_.ForEachObject([&](Object& o) {
      nlohmann::json entry = {{"path", o.Path()}, {"active", o.ActiveInHierarchy()}};
      for (const TextReader& read : textReaders_)
        if (auto text = read(o)) {
          entry["text"] = *text;
          break;
        }
      objects.push_back(std::move(entry));
    });
  }
  const Scene* active = world_.ActiveScene();
  const int sceneIndex = active ? active->BuildIndex() : -1;
  world_.Quit();
  if (!options_.dumpState.empty()) WriteDump(sceneIndex, objects);
  return exitCode_;
}

void App::WriteDump(int sceneIndex, const nlohmann::json& objects) const {
  nlohmann::json dump;
  dump["scene"] = sceneIndex;
  dump["frame"] = world_.time.FrameCount();
  dump["timeScale"] = world_.time.TimeScale();
  nlohmann::json store = nlohmann::json::object();
  const auto rows = store_ ? store_->All() : std::vector<std::pair<std::string, StoreValue>>{};
  for (const auto& [key, value] : rows) {
    switch (value.kind) {
      case StoreKind::Int: store[key] = {{"kind", "int"}, {"value", value.i}}; break;
      case StoreKind::Float: store[key] = {{"kind", "float"}, {"value", value.f}}; break;
      case StoreKind::String: store[key] = {{"kind", "string"}, {"value", value.s}}; break;
    }
  }
  dump["store"] = store;
  dump["statics"] = {{"CurrentLevel", PlayerPrefsManager::CurrentLevel},
                     {"SelectedCharacterIndex", PlayerPrefsManager::SelectedCharacterIndex},
                     {"CharacterID", PlayerPrefsManager::CharacterID},
                     {"TutorialCurrentStep", PlayerPrefsManager::TutorialCurrentStep},
                     {"IsTutorialStarted", PlayerPrefsManager::IsTutorialStarted}};
  dump["objects"] = objects;
  nlohmann::json log = nlohmann::json::array();
  for (const LogLine& line : world_.log.Lines()) log.push_back(line.text);
  dump["log"] = log;
  std::ofstream out(options_.dumpState, std::ios::out | std::ios::trunc);
  if (!out) {
    std::cerr << "jungle-pride: cannot write " << options_.dumpState << "\n";
    return;
  }
  out << dump.dump(1) << "\n";
}

}  // namespace jp
