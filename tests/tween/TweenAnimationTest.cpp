// Tween animations set up in a scene file and driven by scene events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenTypes.h"
#include "tests/tween/TweenFixture.h"

namespace jp::test {
namespace {

using ::testing::HasSubstr;

// A button stand-in: scene events the test fires.
class Trigger : public Component {
 public:
  // Filled from the scene file under the names registered in the fixture's constructor.
  SceneEvent alarm, playMover, pauseMover;
};

class TweenAnimationTest : public TweenFixture {
 protected:
  // The process id keeps test processes that run at the same time out of each other's files. Tests
  // within one process use the same path in turn, and each removes it at the end.
  TweenAnimationTest() : dir(std::filesystem::temp_directory_path() / ("jp-tween-" + std::to_string(::getpid()))) {
    // Load writes into this folder, and opening an output stream does not create missing
    // directories.
    std::filesystem::create_directories(dir / "scenes");
    RegisterTweenTypes(registry);
    registry.Add<FakeImage>("FakeImage").Field("fill", &FakeImage::fill);
    registry.Add<Trigger>("Trigger")
        .Field("alarm", &Trigger::alarm)
        .Field("playMover", &Trigger::playMover)
        .Field("pauseMover", &Trigger::pauseMover);
  }
  ~TweenAnimationTest() override { std::filesystem::remove_all(dir); }

  // Loads a scene file and attaches it; returns the load error, or "".
  std::string Load(const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the scene is read back.
    std::ofstream(dir / "scenes/s.json") << text;
    std::vector<std::unique_ptr<Object>> roots;
    std::string error;
    // On failure the objects built so far are never attached, so the world stays as it was.
    if (!content.BuildSceneFile("scenes/s.json", t.world, roots, error)) return error;
    for (auto& r : roots) t.world.Attach(std::move(r));
    return "";
  }
  void Fire(const SceneEvent& e) { e.Fire(&t.world.log); }

  // Declaration order matters: content is constructed from dir and registry, so both must come
  // before it.
  std::filesystem::path dir;
  ComponentRegistry registry;
  Content content{dir, registry};
};

// AlarmBG carries two animations of the same component type, and the button's events tell them
// apart by id. Mover's animation drives its child Body instead of its own object.
constexpr const char* kScene = R"({"objects": [
  {"name": "AlarmBG", "components": [
    {"type": "FakeImage"},
    {"type": "TweenAnimation", "kind": "Scale", "endValue": 2, "duration": 1, "ease": "Linear",
     "loops": -1, "loopType": "Yoyo", "id": "ScaleUp", "autoplay": false},
    {"type": "TweenAnimation", "kind": "Fade", "endValue": 0, "duration": 0.5, "ease": "Linear",
     "delay": 0.25, "id": "Fade", "autoplay": false}]},
  {"name": "Slider", "components": [
    {"type": "TweenAnimation", "kind": "Float", "property": "value", "endValue": 4, "duration": 2, "ease": "Linear"},
    {"type": "FakeImage"}]},
  {"name": "Coin", "components": [
    {"type": "TweenAnimation", "kind": "LocalRotate", "endValue": [0, 60, 0], "duration": 0.1,
     "loops": 10, "loopType": "Incremental"}]},
  {"name": "Mover", "children": [{"name": "Body"}], "components": [
    {"type": "TweenAnimation", "target": "Mover/Body", "kind": "Move", "endValue": [10, 0, 0],
     "duration": 1, "ease": "Linear", "autoplay": false, "realTime": true}]},
  {"name": "Button", "components": [{"type": "Trigger",
    "alarm": [{"target": "AlarmBG", "component": "TweenAnimation", "op": "RestartById", "arg": "ScaleUp"},
              {"target": "AlarmBG", "component": "TweenAnimation", "op": "RestartById", "arg": "Fade"}],
    "playMover": [{"target": "Mover", "component": "TweenAnimation", "op": "Play"}],
    "pauseMover": [{"target": "Mover", "component": "TweenAnimation", "op": "Pause"}]}]}
]})";

TEST_F(TweenAnimationTest, SceneAnimationsAutoplayAndAnswerEvents) {
  ASSERT_EQ(Load(kScene), "");
  Object& alarm = *t.world.FindObject("AlarmBG");
  Object& coin = *t.world.FindObject("Coin");
  Object& body = *t.world.FindObject("Mover/Body");
  const Trigger& button = *t.world.FindObject("Button")->GetComponent<Trigger>();
  const FakeImage& image = *alarm.GetComponent<FakeImage>();

  // This is 33 frames. The coin has finished five loops of 0.1 s, 60 degrees each, and is halfway
  // through the sixth, where the default ease gives 0.75. The slider has covered 0.55 of 2 s on
  // its way to 4, which is 1.1.
  Seconds(0.55);  // the coin spins by itself: 300 + 60 * 0.75 with the default ease
  EXPECT_NEAR(coin.LocalEulerAngles().y, 345, 1e-2f);
  // A named property of a component listed after the animation, found when it starts.
  EXPECT_NEAR(t.world.FindObject("Slider")->GetComponent<FakeImage>()->value, 1.1f, 1e-4f);
  EXPECT_EQ(alarm.LocalScale().x, 1);  // not autoplayed
  EXPECT_EQ(image.color.a, 1);
  EXPECT_EQ(body.Position().x, 0);

  Fire(button.alarm);  // restart "ScaleUp" and "Fade" by id
  Seconds(0.5);
  EXPECT_NEAR(alarm.LocalScale().x, 1.5f, 1e-4f);
  EXPECT_NEAR(image.color.a, 0.5f, 1e-4f);  // 0.25 s of delay, then halfway
  // 1.5 s after the restart the scale is halfway through its second loop, going from 2 back to 1.
  // The fade ended at 0.75 s, its delay plus its duration.
  Seconds(1);
  EXPECT_NEAR(alarm.LocalScale().x, 1.5f, 1e-4f);  // on its way back (yoyo)
  EXPECT_EQ(image.color.a, 0);

  // From here frames add real time but no game time, which separates the real-time mover from the
  // other animations.
  t.world.time.SetTimeScale(0);
  Fire(button.playMover);
  Seconds(0.5);
  EXPECT_NEAR(body.Position().x, 5, 1e-3f);  // real time goes on while paused
  // Without the pause the body would reach 10 during the next half second.
  Fire(button.pauseMover);
  Seconds(0.5);
  EXPECT_NEAR(body.Position().x, 5, 1e-3f);
  EXPECT_NEAR(alarm.LocalScale().x, 1.5f, 1e-4f);  // game-time animations stand still

  // The coin's ten loops ended after 1 s and more than 2 s of game time have passed, so the
  // expected drop of one means that a finished animation still counts until its object is
  // destroyed.
  const std::size_t before = tweens.ActiveCount();
  t.world.Destroy(&coin);
  t.Step(1);
  EXPECT_EQ(tweens.ActiveCount(), before - 1);  // its animation went with it
}

TEST_F(TweenAnimationTest, RestartReplaysACompletedAnimationFromItsStartValues) {
  ASSERT_EQ(Load(R"({"objects": [{"name": "Bushes", "position": [0, 1, 0], "components": [
    {"type": "TweenAnimation", "kind": "MoveY", "endValue": 3, "duration": 0.5, "ease": "Linear", "delay": 0.5,
     "autoplay": false}]}]})"),
            "");
  Object& bushes = *t.world.FindObject("Bushes");
  TweenAnimation& anim = *bushes.GetComponent<TweenAnimation>();
  anim.Play();
  Seconds(2);
  EXPECT_EQ(bushes.Position().y, 3);
  anim.Play();  // complete: nothing to play
  EXPECT_EQ(bushes.Position().y, 3);
  // Puts the start value back at once, before another frame runs.
  anim.Restart();
  EXPECT_EQ(bushes.Position().y, 1);
  // The delay applies again after a restart: 0.5 s of waiting, then 0.25 s of a 0.5 s move, which
  // is halfway from 1 to 3.
  Seconds(0.75);
  EXPECT_NEAR(bushes.Position().y, 2, 1e-4f);
}

TEST_F(TweenAnimationTest, ScaleUpOnEveryShowAndWarningsForMissingValues) {
  ASSERT_EQ(Load(R"({"objects": [
    {"name": "Panel", "components": [{"type": "TweenAnimation", "kind": "Scale", "endValue": [2, 2, 1],
                                      "duration": 0.5}]},
    {"name": "Bar", "components": [{"type": "TweenAnimation", "kind": "Fill", "endValue": 0, "duration": 0.5}]},
    {"name": "Knob", "components": [{"type": "FakeImage"},
      {"type": "TweenAnimation", "kind": "Float", "property": "angle", "endValue": 1, "duration": 0.5}]}]})"),
            "");
  Object& panel = *t.world.FindObject("Panel");
  Seconds(1);
  EXPECT_EQ(panel.LocalScale(), glm::vec3(2, 2, 1));
  panel.SetActive(false);
  // Reset while the panel is off, so that the replay has a visible way to go: from 1 to 2, three
  // quarters done after 0.25 s.
  panel.SetLocalScale(glm::vec3(1));
  panel.SetActive(true);  // autoplay: from the start again
  Seconds(0.25);
  EXPECT_NEAR(panel.LocalScale().x, 1.75f, 1e-4f);  // out-quad halfway
  const std::string log = ::testing::PrintToString(t.LogTexts());
  EXPECT_THAT(log, HasSubstr("TweenAnimation on Bar: object Bar has no component that takes tweened values"));
  // FakeImage knows no property of this name and reports that by returning false. The backslashes
  // are expected because PrintToString escapes quotes inside the strings it prints.
  EXPECT_THAT(log, HasSubstr("TweenAnimation on Knob: the component that takes tweened values has no property "
                             "\\\"angle\\\""));
}

TEST_F(TweenAnimationTest, ABadEaseNameFailsTheLoadNamingTheField) {
  // The ease name is misspelt on purpose. The expected text stops after the first names of the
  // list, so eases added further on do not break the test.
  const std::string error = Load(
      R"({"objects": [{"name": "A", "components": [{"type": "TweenAnimation", "ease": "OutQaud"}]}]})");
  EXPECT_THAT(error, HasSubstr("scene scenes/s.json, object A, field TweenAnimation.ease: unknown value \"OutQaud\" "
                               "(one of: Linear, InSine,"));
}

}  // namespace
}  // namespace jp::test
