// The loading screen: a real load's bar and label over time and the switch to the
// new scene, the self-started load, the fake load in real time, and the panel choice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/startup/LoadingController.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

// Scene 0 is where the loading screen lives; scene 1 is what it loads.
class Scenes : public SceneSource {
 public:
  int SceneCount() const override { return 2; }
  std::string SceneName(int i) const override { return i == 0 ? "loading" : "next"; }
  bool BuildScene(int i, World&, std::vector<std::unique_ptr<Object>>& roots, std::string&) override {
    roots.push_back(std::make_unique<Object>("In" + std::to_string(i)));
    return true;
  }
};

class LoadingTest : public ::testing::Test {
 protected:
  LoadingTest() {
    t.world.SetService<Tweens>(&tweens);
    t.world.AddSystem(&tweens);
    t.world.SetSceneSource(&scenes);
    t.world.LoadSceneNow(0);
  }
  ~LoadingTest() override {
    t.world.LoadSceneNow(1);  // nothing of the loading scene outlives the tween service
    t.world.RemoveSystem(&tweens);
  }
  // A loading screen with both panels, switched on at once (so created this frame).
  LoadingController& Make(bool circle, bool selfLoading) {
    Object& screen = t.world.CreateObject("Loading");
    screen.SetActive(false);
    Object& circlePanel = t.world.CreateObject("Circle", &screen);
    Object& barPanel = t.world.CreateObject("Bar", &screen);
    bar = &t.world.CreateObject("Fill", &barPanel).AddComponent<Image>();
    bar->type = ImageType::Filled;
    label = &t.world.CreateObject("Percent", &barPanel).AddComponent<Text>();
    LoadingController& c = screen.AddComponent<LoadingController>();
    c.IsCircleLoadingEnable = circle;
    c.IsSceneLoader = selfLoading;
    c.CirlceLoadingPanel = Ref<Object>(&circlePanel);
    c.BarLoadingPanel = Ref<Object>(&barPanel);
    c.LoadingSlider = Ref<Image>(bar);
    c.LoadingPercentageText = Ref<Text>(label);
    screen.SetActive(true);
    return c;
  }
  int Scene() const { return t.world.ActiveScene()->BuildIndex(); }

  TestWorld t;
  Tweens tweens{t.world};
  Scenes scenes;
  Image* bar = nullptr;
  Text* label = nullptr;
};

TEST_F(LoadingTest, ARealLoadWaitsClimbsAtHalfABarASecondHoldsFullThenSwitches) {
  LoadingController& c = Make(false, false);
  c.StartRoutine(c.LoadYourAsyncScene(1, 3));
  t.StepSeconds(2.9f);
  EXPECT_EQ(label->text, "0%");
  EXPECT_EQ(bar->fillAmount, 0);
  t.StepSeconds(1.1f);  // 1 s into the climb
  EXPECT_NEAR(bar->fillAmount, 0.5f, 0.03f);
  EXPECT_EQ(label->text, LoadingController::Percentage(bar->fillAmount));
  t.StepSeconds(1.1f);  // 2.1 s into the climb: full, and held
  EXPECT_EQ(label->text, "100%");
  EXPECT_EQ(bar->fillAmount, 1);
  EXPECT_EQ(Scene(), 0);
  t.StepSeconds(0.8f);
  EXPECT_EQ(Scene(), 0);
  t.StepSeconds(0.3f);
  EXPECT_EQ(Scene(), 1);
}

TEST_F(LoadingTest, SlowFramesNeverShowTheBarPastFull) {
  // 1/17 s frames: the climb of half a bar a second reaches 1 between two frames.
  LoadingController& c = Make(false, false);
  c.StartRoutine(c.LoadYourAsyncScene(1, 0));
  for (int frame = 0; frame < 300 && Scene() == 0; ++frame) {
    t.world.RunFrame(1.0f / 17.0f);
    if (Scene() != 0) break;  // the loading screen went with its scene
    ASSERT_LE(bar->fillAmount, 1.0f) << "frame " << frame;
    ASSERT_LE(std::stoi(label->text), 100) << label->text << " at frame " << frame;
  }
  EXPECT_EQ(Scene(), 1);
}

TEST_F(LoadingTest, ASelfStartedLoaderOpensItsSceneAfterItsRealTimeWait) {
  LoadingController& c = Make(false, true);  // defaults: scene 1 after 10 s
  EXPECT_EQ(c.SceneIndex, 1);
  t.world.time.SetTimeScale(0.5f);  // the first wait is in real time
  t.StepSeconds(10);
  EXPECT_EQ(label->text, "0%");
  t.world.time.SetTimeScale(1);
  t.StepSeconds(3.2f);
  EXPECT_EQ(Scene(), 1);
}

TEST_F(LoadingTest, AFakeLoadFillsInRealTimeAndCallsBackOnceWithTrue) {
  LoadingController& c = Make(false, false);
  std::vector<bool> calls;
  t.world.time.SetTimeScale(0);
  c.StartRoutine(c.FakeLoad(2, [&](bool ok) { calls.push_back(ok); }));
  EXPECT_EQ(label->text, "0%");
  t.StepSeconds(1);
  EXPECT_NEAR(bar->fillAmount, 0.5f, 0.03f);
  EXPECT_EQ(label->text, LoadingController::Percentage(bar->fillAmount));
  EXPECT_TRUE(calls.empty());
  t.StepSeconds(1.1f);
  EXPECT_EQ(label->text, "100%");
  t.StepSeconds(1);
  EXPECT_THAT(calls, ::testing::ElementsAre(true));
}

TEST_F(LoadingTest, ThePanelChoiceShowsOnePresentationAndTheBarStillMoves) {
  for (const bool circle : {false, true}) {
    SCOPED_TRACE(circle ? "circle" : "bar");
    LoadingController& c = Make(circle, false);
    EXPECT_EQ(c.CirlceLoadingPanel->ActiveSelf(), circle);
    EXPECT_EQ(c.BarLoadingPanel->ActiveSelf(), !circle);
    c.StartRoutine(c.FakeLoad(0.5f, nullptr));
    t.StepSeconds(0.6f);
    EXPECT_EQ(label->text, "100%");
  }
}

TEST_F(LoadingTest, ASceneOutsideTheBuildEndsTheLoadWithAWarning) {
  LoadingController& c = Make(false, false);
  c.StartRoutine(c.LoadYourAsyncScene(7, 0));
  t.StepSeconds(4);
  EXPECT_EQ(Scene(), 0);
  EXPECT_EQ(label->text, "0%");
  EXPECT_THAT(t.LogTexts(), ::testing::Contains("cannot load scene 7: no such scene in the build list"));
}

TEST(LoadingPercentage, IsTheValueTimesAHundredRounded) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{0, "0%"}, {0.004f, "0%"}, {0.5f, "50%"}, {0.996f, "100%"}, {1, "100%"}};
  for (const Case& c : cases) EXPECT_EQ(LoadingController::Percentage(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace jp::test
