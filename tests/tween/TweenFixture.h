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

// Stands in for a UI widget: fill, colour and a slider-like value, by name.
class FakeImage : public Component, public TweenFloatTarget {
 public:
  float fill = 1;
  float value = 0;
  glm::vec4 color{1, 1, 1, 1};
  bool GetFloat(std::string_view property, float& out) const override {
    const float* p = const_cast<FakeImage*>(this)->Find(property);
    if (p) out = *p;
    return p != nullptr;
  }
  bool SetFloat(std::string_view property, float v) override {
    float* p = Find(property);
    if (p) *p = v;
    return p != nullptr;
  }

 private:
  float* Find(std::string_view property) {
    if (property == "fillAmount") return &fill;
    if (property == "value") return &value;
    for (int i = 0; i < 4; ++i)
      if (property == kColorProperties[i]) return &color[i];
    if (property == "alpha") return &color.a;
    return nullptr;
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
