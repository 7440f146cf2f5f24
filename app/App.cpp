// The game application.
#include "app/App.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/animal/AnimalController.h"
#include "engine/core/TextFile.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/art/GameSounds.h"
#include "game/art/GameTextures.h"
#include "game/menu/MainMenueManager.h"
#include "game/play/GameManager.h"
#include "game/progress/PlayerPrefsManager.h"

#ifndef JP_DEFAULT_CONTENT_DIR
// Used when the build defines no path of its own and the options leave contentDir empty. It is
// relative, so it depends on the directory the game is started from.
#define JP_DEFAULT_CONTENT_DIR "content"
#endif

namespace jp {

// Only keeps the options; files, window and world content wait for Init. The calls go Init, Run,
// Shutdown. Shutdown also follows a failed Init, so it must cope with members that were never
// created, such as autoplay_ and store_.
App::App(AppOptions options) : options_(std::move(options)) {}

// PlayerPrefsManager holds the store by plain pointer in static state. This body runs before the
// members are destroyed, so the pointer is gone before store_ frees what it points to.
App::~App() { PlayerPrefsManager::UseStore(nullptr); }

bool App::Init() {
  if (!options_.logFile.empty()) {
    logFile_.open(options_.logFile, std::ios::out | std::ios::trunc);
    if (!logFile_) LogFileFailed();
  }
  world_.log.SetSink([this](const LogLine& line) {
    const char* prefix = line.level == LogLevel::Warning ? "warning: " : "";
    if (!options_.quiet) std::cout << prefix << line.text << "\n" << std::flush;
    if (logFile_.is_open() && !logFileFailed_) {
      logFile_ << prefix << line.text << "\n" << std::flush;
      if (!logFile_) LogFileFailed();
    }
  });

  // The art and the types first: scenes are checked against the textures, and a
  // script's taps against the dispatchers' command tables.
  AddGameTextures(textures_);
  RegisterAllTypes(registry_, textures_);
  if (!LoadInput()) return false;  // a replay brings its own seed and frame time

  world_.random.Seed(options_.seed);
  float fixedDt = options_.fixedDt;
  if (fixedDt <= 0 && options_.headless) fixedDt = 1.0f / 60.0f;
  const RecordingHeader* replay = input_.ReplayHeader();
  if (replay && replay->fixedDelta <= 0) fixedDt = 0;  // its frames' own times are replayed
  world_.time.SetFixedDelta(fixedDt);

  // The store first: scenes read progress from their first frame.
  auto warn = [this](const std::string& text) { world_.log.Warning(text); };
  const std::filesystem::path file =
      options_.dataDir.empty() ? DefaultStoreFile("jungle-pride") : std::filesystem::path(options_.dataDir) / "settings.db";
  store_ = SettingsStore::OpenFile(file, warn);
  storeFile_ = file;
  world_.SetService<SettingsStore>(store_.get());
  PlayerPrefsManager::ResetStatics();
  PlayerPrefsManager::UseStore(store_.get());
  if (!ApplyPrefs()) return false;
  if (options_.level) PlayerPrefsManager::CurrentLevel = *options_.level;
  if (options_.character) PlayerPrefsManager::SelectedCharacterIndex = *options_.character;

  if (!InitPlatform()) return false;

  AddTextReader([](const Object& o) -> std::optional<std::string> {
    if (const Text* t = o.GetComponent<Text>()) return t->text;
    return std::nullopt;
  });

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
  // The deployment's links; a links.json beside the store overrides them.
  links_ = LinkSettings::Load(std::filesystem::path(contentDir) / "settings" / "links.json",
                              storeFile_.empty() ? std::filesystem::path() : storeFile_.parent_path() / "links.json",
                              world_.log);
  world_.SetService<LinkSettings>(&links_);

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

// Once: the run goes on, and ends with a non-zero exit code.
void App::LogFileFailed() {
  // Set before anything else, so the sink skips the file from here on. The message goes straight
  // to stderr: sent through world_.log it would come back into the sink that called this.
  logFileFailed_ = true;
  std::cerr << "jungle-pride: --log-file " << options_.logFile << ": cannot write it: " << std::strerror(errno)
            << "\n";
  exitCode_ = 1;
}

// Once a session, as soon as a scene with a prompt toast is up: the player must know that
// what happens now will not be kept. The store's log line says why.
void App::TellWhenProgressCannotBeSaved() {
  // Runs after every simulated frame, so the cheap checks come first. Nothing happens until the
  // store reports that saves are failing.
  if (toldProgressCannotBeSaved_ || !store_ || !store_->SavesFailing()) return;
  static constexpr const char* kMessage = "PROGRESS CANNOT BE SAVED";
  if (GameManager* game = GameManager::Instance.Get()) {
    game->StartRoutine(game->ShowPrompt(kMessage, false, true, 0, 3));
  } else if (MainMenueManager* menu = MainMenueManager::Instance.Get()) {
    menu->StartRoutine(menu->ShowPrompt(kMessage, false, true, 0));
  } else {
    // Returns with the flag still false, so the next frame tries again until one of the two
    // managers exists.
    return;  // the start-up scene has no toast; the menu comes next
  }
  world_.log.Warning("told the player: progress cannot be saved");
  toldProgressCannotBeSaved_ = true;
}

// The values must already be valid numbers for their kind, since std::stoi and std::stof throw on
// other text. A kind that is neither int nor float is stored as a string. A failed commit only
// warns, and the start goes on.
bool App::ApplyPrefs() {
  // All of them or none: a start cut short must not leave half a setup behind.
  SettingsStore::Transaction all = store_->Begin();
  for (const PrefSetting& p : options_.prefs) {
    if (p.kind == "int") store_->SetInt(p.key, std::stoi(p.value));
    else if (p.kind == "float") store_->SetFloat(p.key, std::stof(p.value));
    else store_->SetString(p.key, p.value);
  }
  if (!all.Commit()) world_.log.Warning("the --set-pref values could not be stored");
  return true;
}

// Asked before each frame. A negative limit means none, and frames = 0 stops before the first
// frame.
bool App::LimitReached() const {
  if (world_.QuitRequested()) return true;
  if (options_.frames >= 0 && world_.time.FrameCount() >= options_.frames) return true;
  // The small tolerance absorbs rounding: 60 steps of 1/60 s can add up to slightly less than 1,
  // and --seconds 1 would then run a 61st frame.
  if (options_.seconds >= 0 && world_.time.RealTime() + 1e-6 >= options_.seconds) return true;
  return false;
}

// Real events are pumped first, then scripted or replayed input and the bot's touches, so all of
// them reach the simulation of the same frame. The session's AfterFrame follows once the world has
// moved on.
void App::Run() {
  while (!LimitReached()) {
    loop_->PumpEvents();
    if (loop_->ShouldQuit()) break;
    std::string error;
    const InputSession::Next next = input_.BeforeFrame(world_, *loop_, error);
    if (next == InputSession::Next::Fail) {
      world_.log.Warning(error);
      std::cerr << "jungle-pride: " << error << "\n";
      exitCode_ = 1;
      break;
    }
    // The input's normal end leaves exitCode_ alone, unlike Fail above.
    if (next == InputSession::Next::End) break;
    if (autoplay_) {
      // The bot's fingers go down the same path as the player's (and into --record).
      const Autoplay::Status bot = autoplay_->BeforeFrame(world_, [this](const InputEvent& e) { loop_->Emit(e); });
      // Finished and gave up both leave the loop; Shutdown tells them apart through Failed().
      if (bot != Autoplay::Status::Playing) break;
    }
    // The session has the last word on the step: the loop's measured delta is only its input, so a
    // replay can substitute the recorded one.
    const float delta = input_.FrameDelta(world_, loop_->FrameDelta());
    if (probe_) probe_->BeforeSimulation();
    world_.RunFrame(delta);
    TellWhenProgressCannotBeSaved();
    if (probe_) probe_->AfterSimulation(world_);
    input_.AfterFrame(world_);
    // Before the swap, because OpenGL leaves the back buffer's contents undefined after it.
    AfterFrameScreenshots();
    loop_->SwapBuffers();
  }
}

// --- platform, device services and the input session ---

bool App::LoadInput() {
  // Runs before the seed, clock and store are set up, since a replay rewrites the options they are
  // built from. Without a replay header the options stay as given.
  std::string error;
  if (!input_.Load({options_.inputScript, options_.record, options_.replay, registry_.AllCommands()}, error)) {
    std::cerr << "jungle-pride: " << error << "\n";
    exitCode_ = 2;
    return false;
  }
  const RecordingHeader* h = input_.ReplayHeader();
  if (!h) return true;
  // The recorded run's setup wins, so the replay starts where the recording did.
  options_.seed = h->seed;
  options_.fixedDt = h->fixedDelta;
  options_.startScene = h->startScene;
  options_.level = h->level;
  options_.character = h->character;
  options_.offline = h->offline;
  // Prefs from the command line are dropped, not merged, because one extra key could make the
  // replay diverge.
  options_.prefs.clear();
  for (const std::string& text : h->prefs) {
    // The text has the form InitPlatform records, key=kind:value, for example Coins=int:50.
    std::optional<PrefSetting> pref = ParsePrefSetting(text, error);
    if (!pref) {
      std::cerr << "jungle-pride: replay " << options_.replay << ": " << error << "\n";
      exitCode_ = 2;
      return false;
    }
    options_.prefs.push_back(std::move(*pref));
  }
  return true;
}

bool App::InitPlatform() {
  PlatformServicesOptions services;
  services.silentAudio = options_.headless;
  services.offline = options_.offline;
  services.audioSwitches = {PlayerPrefsManager::kSound, PlayerPrefsManager::kMusic};
  if (!options_.gpuName.empty()) services.systemInfo.graphicsDeviceName = options_.gpuName;
  ClipLibrary clips;
  AddGameSounds(clips);
  platform_ = std::make_unique<PlatformServices>(world_, std::move(clips), services);
  platform_->Publish();
  awayMoment_ = std::make_unique<AwayMoment>(world_);
  if (options_.headless && !options_.offline) {
    // A headless run must not depend on the machine's network: it is online, or --offline.
    platform_->reachability.Force(NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  input_.StartClock(platform_->clock, options_.headless || !options_.record.empty());

  // Recording starts before the window opens: its size is the first event.
  RecordingHeader header;
  header.seed = options_.seed;
  header.fixedDelta = world_.time.FixedDelta();
  header.startScene = options_.startScene;
  header.level = options_.level;
  header.character = options_.character;
  for (const PrefSetting& p : options_.prefs) header.prefs.push_back(p.key + "=" + p.kind + ":" + p.value);
  header.clockStart = platform_->clock.UtcNowTicks();
  header.clockOffset = platform_->clock.LocalOffsetTicks();
  header.offline = !platform_->reachability.IsReachable();
  std::string error;
  if (!input_.StartRecording(header, error)) {
    std::cerr << "jungle-pride: " << error << "\n";
    exitCode_ = 1;
    return false;
  }

  loop_ = std::make_unique<PlatformLoop>(world_);
  loop_->SetEventSink(input_.Sink(world_));
  loop_->SetGraphics(RendererHooks());
  const auto projector = [](World& world, const glm::vec3& point) -> std::optional<glm::vec3> {
    const Camera* camera = FindActiveCamera(world);
    if (!camera) return std::nullopt;
    return camera->WorldToScreenPoint(point);
  };
  input_.SetProjector(projector);
  if (options_.autoplay) {
    autoplay_ = std::make_unique<Autoplay>(AutoplayOptions{options_.loop, options_.autoplayLimit});
    autoplay_->SetProjector(projector);
  }
  PlatformOptions window;
  window.title = "Jungle Pride";
  window.headless = options_.headless;
  window.headlessGl = !options_.screenshot.empty() || options_.screenshotEvery > 0;
  window.fullscreen = options_.fullscreen;
  window.fixedDelta = world_.time.FixedDelta();
  // The textures are drawn on workers while the window opens and the first scene loads.
  if (!window.headless || window.headlessGl) textures_.Prepare();
  if (!loop_->Open(window, error)) {
    std::cerr << "jungle-pride: " << error << "\n";
    exitCode_ = 1;
    return false;
  }
  platform_->Connect(*loop_);
  input_.Prime(world_);
  return true;
}

GraphicsHooks App::RendererHooks() {
  GraphicsHooks hooks;
  hooks.contextReady = [this](int w, int h, std::string& error) {
    renderer_ = std::make_unique<Renderer>(textures_);
    if (!options_.fontDir.empty()) {
      const std::filesystem::path fonts(options_.fontDir);
      renderer_->SetFonts((fonts / "DejaVuSans.ttf").string(), (fonts / "DejaVuSans-Bold.ttf").string());
    }
    // Only a run that writes frames to files needs a copy of each kept.
    renderer_->KeepFrames(!options_.screenshot.empty() || options_.screenshotEvery > 0);
    if (!renderer_->Init(w, h, &error)) {
      renderer_.reset();
      return false;
    }
    world_.SetService<Renderer>(renderer_.get());
    world_.AddSystem(renderer_.get());
    return true;
  };
  hooks.resized = [this](int w, int h) {
    if (renderer_) renderer_->Resize(w, h);
  };
  hooks.contextLost = [this] {
    if (!renderer_) return;
    world_.RemoveSystem(renderer_.get());
    world_.SetService<Renderer>(nullptr);
    renderer_->Shutdown();
  };
  hooks.targetFrameRate = [this] { return engine_.quality.targetFrameRate; };
  return hooks;
}

// The fallback at the end of a run: if frame 300 was asked for and the player quits at 120, the
// last drawn frame is saved. Once the asked-for frame was attempted, even without success, nothing
// is written here.
void App::SaveScreenshot() {
  if (options_.screenshot.empty() || screenshotTaken_) return;
  WriteFrame(options_.screenshot, "--screenshot");
}

// A failure makes the exit code 1 but does not stop the run.
void App::WriteFrame(const std::string& path, const char* option) {
  std::string error;
  if (!renderer_ || !renderer_->IsReady()) error = "no frame was drawn";
  else if (renderer_->SaveScreenshot(path, &error)) return;
  std::cerr << "jungle-pride: " << option << " " << path << ": " << error << "\n";
  exitCode_ = 1;
}

void App::AfterFrameScreenshots() {
  const std::int64_t frame = world_.time.FrameCount();
  if (!options_.screenshot.empty() && frame == options_.screenshotAtFrame) {
    WriteFrame(options_.screenshot, "--screenshot");
    screenshotTaken_ = true;
  }
  // The check for a positive interval also guards the modulo against zero. An interval of 30 saves
  // frames such as 30 and 60, as frame_000030.png and frame_000060.png; the padding keeps them in
  // order by name.
  if (options_.screenshotEvery > 0 && frame % options_.screenshotEvery == 0) {
    std::error_code ec;
    // The error code form keeps a failure from throwing.
    std::filesystem::create_directories(options_.screenshotDir, ec);
    char name[32];
    // The longest 64-bit number takes 20 characters with its sign, so 6 + 20 + 4 plus the
    // terminator is 31 and fits in 32.
    std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(frame));
    WriteFrame((std::filesystem::path(options_.screenshotDir) / name).string(), "--screenshot-every");
  }
}

int App::Shutdown() {
  SaveScreenshot();
  {
    std::string error;
    if (!input_.Finish(world_, error)) {
      std::cerr << "jungle-pride: " << error << "\n";
      exitCode_ = 1;
    }
  }
  if (autoplay_) {
    std::cout << autoplay_->Table() << std::flush;
    if (autoplay_->Failed()) {
      std::cout << "autoplay: not every level was finished\n" << std::flush;
      if (exitCode_ == 0) exitCode_ = 3;
    }
  }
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
  const nlohmann::json player = options_.dumpState.empty() ? nlohmann::json() : PlayerState();
  const Scene* active = world_.ActiveScene();
  const int sceneIndex = active ? active->BuildIndex() : -1;
  world_.Quit();
  if (!options_.dumpState.empty()) WriteDump(sceneIndex, objects, player);
  // Whatever scene the player quits from, the time from now on is time away. After
  // the dump, which shows the game as it was played (and so repeats run for run).
  AwayMoment::Store(world_);
  if (logFile_.is_open() && !logFileFailed_) {
    logFile_.close();
    if (logFile_.fail()) LogFileFailed();
  }
  return exitCode_;
}

// Where the player's animal stands and which way the camera looks, as a player sees them
// (null outside a level): what a tool steering by the stick needs to aim the next leg,
// whether it stands on something (a jump's landing) and whether the level is failing
// (a fall into water) before its panel shows.
nlohmann::json App::PlayerState() {
  const GameManager* gm = GameManager::Instance.Get();
  const AnimalController* animal = gm ? gm->ActivePlayer.Get() : nullptr;
  if (!animal) return nullptr;
  const glm::vec3 p = animal->GetObject().Position();
  const glm::vec3 v = animal->Velocity();
  nlohmann::json state = {{"position", {p.x, p.y, p.z}},
                          {"velocity", {v.x, v.y, v.z}},
                          {"yaw", YawOf(animal->GetObject().Forward())},
                          {"health", animal->Health().value},
                          {"dead", animal->IsDead()},
                          {"grounded", animal->IsGrounded()},
                          {"failing", gm->LevelFailing()}};
  const Camera* camera = FindActiveCamera(world_);
  state["cameraYaw"] = camera ? nlohmann::json(YawOf(camera->GetObject().Forward())) : nlohmann::json();
  return state;
}

void App::WriteDump(int sceneIndex, const nlohmann::json& objects, const nlohmann::json& player) {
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
  dump["player"] = player;
  dump["objects"] = objects;
  nlohmann::json log = nlohmann::json::array();
  for (const LogLine& line : world_.log.Lines()) log.push_back(line.text);
  dump["log"] = log;
  // Store keys and values, object names and log lines are any bytes; bytes that are not
  // UTF-8 come out as U+FFFD rather than losing the whole dump.
  const std::string text = dump.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (const std::string why = WriteWholeFile(options_.dumpState, text); !why.empty()) {
    std::cerr << "jungle-pride: --dump-state " << options_.dumpState << ": " << why << "\n";
    exitCode_ = 1;
  }
}

}  // namespace jp
