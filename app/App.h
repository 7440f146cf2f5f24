// The game application: owns the world, the store, the content and the
// services, and runs the frame loop (headless for now; a window once the
// platform loop is in).
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/Engine.h"
#include "app/Recording.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Renderer.h"
#include "engine/render/Textures.h"
#include "engine/store/SettingsStore.h"
#include "game/play/LinkSettings.h"
#include "game/rewards/AwayMoment.h"

namespace jp {

// Told around each frame's simulation (input, physics, components, tweens,
// layout, drawing when there is a renderer), so that a benchmark can time the
// frame without the input sources around it. Called on the frame loop's thread.
class FrameProbe {
 public:
  virtual ~FrameProbe() = default;
  virtual void BeforeSimulation() = 0;
  virtual void AfterSimulation(const World& world) = 0;
};

class App {
 public:
  explicit App(AppOptions options);
  ~App();

  // Opens the store, loads the content and the first scene. False (with the
  // reason in the log and on stderr) when the game cannot start.
  bool Init();
  // Runs frames until the limits of the options, a quit request or the end.
  void Run();
  // Quits the world and writes --dump-state. Returns the process exit code.
  int Shutdown();

  World& GetWorld() { return world_; }
  SettingsStore& Store() { return *store_; }
  // Non-owning; null for none. Set before Run.
  void SetFrameProbe(FrameProbe* probe) { probe_ = probe; }
  // The bot of --autoplay; null without it.
  const Autoplay* GetAutoplay() const { return autoplay_.get(); }

  // Readers of an object's label text for the state dump; the UI adds its own.
  using TextReader = std::function<std::optional<std::string>(const Object&)>;
  void AddTextReader(TextReader reader) { textReaders_.push_back(std::move(reader)); }

 private:
  bool ApplyPrefs();
  bool LimitReached() const;
  nlohmann::json PlayerState();
  void WriteDump(int sceneIndex, const nlohmann::json& objects, const nlohmann::json& player);
  void LogFileFailed();
  void TellWhenProgressCannotBeSaved();
  bool toldProgressCannotBeSaved_ = false;

  AppOptions options_;
  // Declared before the engine, so that they outlive the world's objects.
  TextureLibrary textures_;  // the registry's texture fields and the renderer read it
  ComponentRegistry registry_;
  std::unique_ptr<Content> content_;
  std::unique_ptr<SettingsStore> store_;
  std::filesystem::path storeFile_;  // empty when the store could not have a file
  LinkSettings links_;
  std::ofstream logFile_;
  bool logFileFailed_ = false;  // reported once; nothing more is written to it
  Engine engine_;
  World& world_ = engine_.world;
  // --autoplay. After the engine, so that it stops listening to the world's scene
  // loads before the world goes.
  std::unique_ptr<Autoplay> autoplay_;
  std::vector<TextReader> textReaders_;
  FrameProbe* probe_ = nullptr;
  int exitCode_ = 0;

  // --- the platform: window and events, device and audio services, and where
  // the input comes from. After engine_, so they go before the world does. ---
  bool LoadInput();
  bool InitPlatform();
  GraphicsHooks RendererHooks();
  void SaveScreenshot();
  void WriteFrame(const std::string& path, const char* option);
  void AfterFrameScreenshots();
  InputSession input_;
  std::unique_ptr<PlatformServices> platform_;
  bool screenshotTaken_ = false;
  std::unique_ptr<Renderer> renderer_;  // only with a GL context: a window, or --screenshot
  std::unique_ptr<PlatformLoop> loop_;  // last: its context goes before the renderer
  std::unique_ptr<AwayMoment> awayMoment_;  // after the platform services it listens to
};

// Registers every component and asset type of the engine and the game; the
// scenes' texture and sprite names are checked against `textures`.
void RegisterAllTypes(ComponentRegistry& registry, const TextureLibrary& textures);

}  // namespace jp
