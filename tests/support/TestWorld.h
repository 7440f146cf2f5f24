// A headless world for tests: fixed delta, fixed seed, captured log.
#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace jp::test {

class TestWorld {
 public:
  static constexpr float kDelta = 1.0f / 60.0f;

  TestWorld();
  World world;

  // Runs `frames` frames of kDelta.
  void Step(int frames = 1);
  // Runs frames until `seconds` of real time have passed.
  void StepSeconds(float seconds);
  std::vector<std::string> LogTexts() const { return world.log.Texts(); }
};

// Records every callback it receives as "object:callback" in a shared journal.
class Probe : public Component {
 public:
  explicit Probe(std::vector<std::string>* journal) : journal_(journal) {}
  void OnCreate() override { Note("create"); }
  void OnSwitchOn() override { Note("on"); }
  void OnFirstRun() override { Note("first"); }
  void OnFrame() override { Note("frame"); }
  void OnSwitchOff() override { Note("off"); }
  void OnDestroyed() override { Note("destroyed"); }
  void OnQuit() override { Note("quit"); }
  void Note(const std::string& what) { journal_->push_back(GetObject().name + ":" + what); }

 private:
  std::vector<std::string>* journal_;
};

}  // namespace jp::test
