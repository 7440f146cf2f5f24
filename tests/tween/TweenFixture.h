// A headless world with a tween service, and the small components the tween tests animate.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "tests/support/TestWorld.h"

namespace jp::test {

// Numbers for value tweens to write into.
class Holder : public Component {
 public:
  float value = 0;
};

// Stands in for a UI image: fill and colour reached through the tween interface.
class FakeImage : public Component, public TweenFloatTarget {
 public:
  float fill = 1;
  glm::vec4 color{1, 1, 1, 1};
  float GetTweenValue(TweenChannel channel) const override {
    switch (channel) {
      case TweenChannel::Fill: return fill;
      case TweenChannel::Alpha: return color.a;
      case TweenChannel::Red: return color.r;
      case TweenChannel::Green: return color.g;
      case TweenChannel::Blue: return color.b;
    }
    return 0;
  }
  void SetTweenValue(TweenChannel channel, float v) override {
    switch (channel) {
      case TweenChannel::Fill: fill = v; break;
      case TweenChannel::Alpha: color.a = v; break;
      case TweenChannel::Red: color.r = v; break;
      case TweenChannel::Green: color.g = v; break;
      case TweenChannel::Blue: color.b = v; break;
    }
  }
};

class TweenFixture : public ::testing::Test {
 protected:
  static constexpr int kFps = 60;  // TestWorld frames are 1/60 s

  TweenFixture() {
    t.world.SetService<Tweens>(&tweens);
    t.world.AddSystem(&tweens);
  }
  ~TweenFixture() override { t.world.RemoveSystem(&tweens); }

  // Runs whole frames; Seconds(0.25) is 15 frames.
  void Seconds(double s) { t.Step(static_cast<int>(s * kFps + 0.5)); }
  Object& Make(const std::string& name, glm::vec3 position = glm::vec3(0)) {
    Object& o = t.world.CreateObject(name);
    o.SetPosition(position);
    return o;
  }

  TestWorld t;
  Tweens tweens{t.world};
  std::vector<std::string> journal;
};

}  // namespace jp::test
