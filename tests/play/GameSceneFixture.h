// The gameplay scene as the app builds it, headless: engine, memory store,
// silent platform services, the real content and link settings, fixed 1/60 s
// frames; with helpers that press buttons through the UI and read the screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Engine.h"
#include "engine/content/Content.h"
#include "engine/content/Registry.h"
#include "engine/platform/PlatformServices.h"
#include "engine/store/SettingsStore.h"
#include "game/play/LinkSettings.h"

namespace jp {

class GameManager;
class UiManager;

namespace test {

class GameScene {
 public:
  static constexpr float kDelta = 1.0f / 60.0f;

  // Everything but the scene: tests seed the store, then call Start().
  GameScene();
  ~GameScene();
  GameScene(const GameScene&) = delete;

  // Loads the gameplay scene (build index 2) and runs its first frame.
  void Start();

  void Step(int frames = 1);
  // Frames of 1/60 s until `seconds` of real time have passed.
  void StepSeconds(float seconds);

  // Presses and releases, a frame apart, the top-most switched-on button or
  // toggle that sends `command` to a command dispatcher (the level controller's or
  // the tutorial's ButtonsClicked), as a finger would.
  ::testing::AssertionResult Tap(const std::string& command);
  // Hands `command` to the dispatcher directly (commands no button sends).
  void Send(const std::string& command);

  Object* Find(const std::string& path) const;
  // On in the hierarchy; a missing object fails the test.
  bool IsOn(const std::string& path) const;
  void SetOn(const std::string& path, bool on);
  std::string TextAt(const std::string& path) const;
  // Switched-on flags of every object under the canvas, by path.
  std::vector<std::pair<std::string, bool>> CanvasSwitches() const;

  std::vector<std::string> Sounds() const;  // named sounds played so far, in order
  std::vector<PlayRecord> SoundRecords(const std::string& name) const;
  const std::vector<VibrationRecord>& Vibrations() const { return platform->vibration.History(); }
  int LogCount(const std::string& line) const;
  float Cash() const;
  int ActiveScene() const;

  GameManager& Gm() const;
  UiManager& Ui() const;

  ComponentRegistry registry;
  std::unique_ptr<Content> content;
  std::unique_ptr<SettingsStore> store;
  LinkSettings links;
  Engine engine;
  World& world = engine.world;
  std::unique_ptr<PlatformServices> platform;  // after the engine: it needs the world's store service
};

}  // namespace test
}  // namespace jp
