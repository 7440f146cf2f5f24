// A scene of the game as the app builds it, headless: engine, memory store,
// silent platform services, the real content and link settings, fixed 1/60 s
// frames; with helpers that press buttons through the UI and read the screen.
// The gameplay and menu fixtures build on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Engine.h"
#include "engine/content/Content.h"
#include "engine/content/Registry.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Textures.h"
#include "engine/store/SettingsStore.h"
#include "game/play/LinkSettings.h"

namespace jp::test {

class AppScene {
 public:
  static constexpr float kDelta = 1.0f / 60.0f;

  // Everything but the scene: tests seed the store, then load one. `dispatchers`
  // are the operations the scene's command buttons call ("GameManager.ButtonsClicked").
  explicit AppScene(std::vector<std::string> dispatchers);
  ~AppScene();
  AppScene(const AppScene&) = delete;

  // Loads scene `buildIndex` at once; false (with the failure) when it cannot.
  ::testing::AssertionResult Load(int buildIndex);

  void Step(int frames = 1);
  // Frames of 1/60 s until `seconds` of real time have passed.
  void StepSeconds(float seconds);

  // Presses and releases, a frame apart, the top-most switched-on button or
  // toggle that sends `command` to the dispatcher, as a finger would.
  ::testing::AssertionResult Tap(const std::string& command);
  // The same at the centre of the UI element at `path`, which must take the press.
  ::testing::AssertionResult TapObject(const std::string& path);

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

  TextureLibrary textures;
  ComponentRegistry registry;
  std::unique_ptr<Content> content;
  std::unique_ptr<SettingsStore> store;
  LinkSettings links;
  Engine engine;
  World& world = engine.world;
  std::unique_ptr<PlatformServices> platform;  // after the engine: it needs the world's store service

 private:
  ::testing::AssertionResult PressAt(glm::vec2 point);

  std::vector<std::string> dispatchers_;
};

}  // namespace jp::test
