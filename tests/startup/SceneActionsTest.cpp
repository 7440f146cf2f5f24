// Scene and event actions: life-cycle flags, delayed actions, scene notifications.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/startup/CustomActions.h"
#include "game/startup/DebuggerObj.h"
#include "game/startup/LifeCycleActions.h"
#include "game/startup/SceneActions.h"
#include "game/startup/SceneChange.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An event call that prints `text` through a DebuggerObj.
EventCall PrintCall(DebuggerObj& printer, std::string text) {
  // The static_cast is unchecked: it holds because the target is taken as a DebuggerObj here.
  // std::get throws if the argument holds anything but a string, so the two must stay in step.
  return {Ref<Component>(&printer), "DebuggerObj.Print", Argument{std::move(text)}, false,
          [](Component& c, const Argument& a) { static_cast<DebuggerObj&>(c).Print(std::get<std::string>(a)); }};
}

class ActionsTest : public ::testing::Test {
 protected:
  TestWorld t;
};

struct FlagCase {
  // Entries 0 and 1 cover start and awake, and the cases set both alike; entry 2 is enable, entry
  // 3 disable.
  std::vector<bool> flags;
  std::vector<std::string> afterCreate;  // creation, then first run one frame later
  std::vector<std::string> afterToggle;  // switched off and on again
};

class LifeCycleFlagsTest : public ActionsTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(LifeCycleFlagsTest, FiresExactlyTheFlaggedMoments) {
  // Built outside the world so that the flags and calls are in place before Attach. Awake and
  // enable come with creation, and calls added later would miss them.
  auto object = std::make_unique<Object>("L");
  DebuggerObj& printer = object->AddComponent<DebuggerObj>();
  LifeCycleActions& actions = object->AddComponent<LifeCycleActions>();
  actions.ShowLifeCycleEvents = GetParam().flags;
  actions.OnStartEvent.AddCall(PrintCall(printer, "start"));
  actions.OnAwakeEvent.AddCall(PrintCall(printer, "awake"));
  actions.OnEnableEvent.AddCall(PrintCall(printer, "enable"));
  actions.OnDisableEvent.AddCall(PrintCall(printer, "disable"));
  Object& o = t.world.Attach(std::move(object));
  // Start belongs to the first run, so its line needs this frame.
  t.Step();
  EXPECT_EQ(t.LogTexts(), GetParam().afterCreate);
  t.world.log.Clear();
  // No frame is stepped after the toggle: the disable and enable events must fire inside SetActive
  // itself. Awake and start must not come again.
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_EQ(t.LogTexts(), GetParam().afterToggle);
}

// With every flag set, the lines follow the order of the moments, not the order in which the calls
// were added, where start came first.
INSTANTIATE_TEST_SUITE_P(
    Flags, LifeCycleFlagsTest,
    ::testing::Values(FlagCase{{false, false, false, false}, {}, {}},
                      FlagCase{{false, false, true, false}, {"enable"}, {"enable"}},
                      FlagCase{{true, true, false, false}, {"awake", "start"}, {}},
                      FlagCase{{true, true, true, true}, {"awake", "enable", "start"}, {"disable", "enable"}}));

TEST_F(ActionsTest, CustomActionsWaitGameTimeAndEachCallFiresOnce) {
  Object& o = t.world.CreateObject("C");
  DebuggerObj& printer = o.AddComponent<DebuggerObj>();
  CustomActions& custom = o.AddComponent<CustomActions>();
  custom.DelayTime = 0.5f;
  custom.OnCustomEvent.AddCall(PrintCall(printer, "fired"));
  // Due at 0.5 s of game time. The second call, made at 0.25 s, is due at 0.75 s.
  custom.InvokeCustomEvent();
  t.StepSeconds(0.25f);
  custom.InvokeCustomEvent();  // a second call within the delay fires a second time
  t.world.time.SetTimeScale(0);
  t.StepSeconds(2);
  EXPECT_THAT(t.LogTexts(), IsEmpty());
  t.world.time.SetTimeScale(1);
  // The pause added nothing, so game time is now about 0.55 s: past the first call, short of the
  // second. The next 0.3 s reach about 0.85 s and pass both.
  t.StepSeconds(0.3f);
  EXPECT_THAT(t.LogTexts(), ElementsAre("fired"));
  t.StepSeconds(0.3f);
  EXPECT_THAT(t.LogTexts(), ElementsAre("fired", "fired"));
}

TEST_F(ActionsTest, CustomActionsWithZeroDelayFireNextFrameAndNotWhenSwitchedOff) {
  Object& o = t.world.CreateObject("C");
  DebuggerObj& printer = o.AddComponent<DebuggerObj>();
  CustomActions& custom = o.AddComponent<CustomActions>();
  custom.OnCustomEvent.AddCall(PrintCall(printer, "fired"));
  // DelayTime is left at its default, which this test relies on being zero. Even then the event
  // waits for the next frame rather than firing inside the call.
  custom.InvokeCustomEvent();
  EXPECT_THAT(t.LogTexts(), IsEmpty());
  t.Step();
  EXPECT_THAT(t.LogTexts(), ElementsAre("fired"));
  custom.DelayTime = 1;
  custom.InvokeCustomEvent();
  // Switching off drops the waiting call, and switching on does not bring it back: 2 s later, well
  // past the 1 s delay, there is still one line.
  o.SetActive(false);
  o.SetActive(true);
  t.StepSeconds(2);
  EXPECT_THAT(t.LogTexts(), ElementsAre("fired"));
}

// Scene 0 and 1 each hold one empty object.
class TwoScenes : public SceneSource {
 public:
  int SceneCount() const override { return 2; }
  std::string SceneName(int i) const override { return i == 0 ? "first" : "second"; }
  bool BuildScene(int i, World&, std::vector<std::unique_ptr<Object>>& roots, std::string&) override {
    roots.push_back(std::make_unique<Object>("In" + std::to_string(i)));
    return true;
  }
};

TEST_F(ActionsTest, KeptSceneActionsHearTheUnloadOfTheOldSceneAndTheLoadOfTheNew) {
  TwoScenes scenes;
  t.world.SetSceneSource(&scenes);
  // Loaded before the listener exists, so this load leaves no line in the log.
  t.world.LoadSceneNow(0);
  Object& keeper = t.world.CreateObject("Keeper");
  DebuggerObj& printer = keeper.AddComponent<DebuggerObj>();
  SceneActions& actions = keeper.AddComponent<SceneActions>();
  actions.OnLevelLoaded.AddCall(PrintCall(printer, "loaded"));
  actions.OnLevelUnloaded.AddCall(PrintCall(printer, "unloaded"));
  SceneChange& change = keeper.AddComponent<SceneChange>();
  // Without this the keeper would go away with scene 0, and nobody would be left to hear scene 1
  // load.
  t.world.KeepAcrossLoads(keeper);
  change.SceneBuildIndex = 1;
  change.LoadScene();
  EXPECT_THAT(t.LogTexts(), IsEmpty());  // the switch waits for the end of the frame
  t.Step();
  EXPECT_THAT(t.LogTexts(), ElementsAre("unloaded", "loaded"));
  EXPECT_EQ(t.world.ActiveScene()->BuildIndex(), 1);

  // An additive load puts scene 0 beside scene 1, so it adds only "loaded". Unloading it again
  // adds only "unloaded".
  change.SceneBuildIndex = 0;
  change.mode = LoadMode::Additive;
  change.LoadScene();
  // The load has to finish in this frame, or UnloadScene would have no scene 0 to remove.
  t.Step();
  change.UnloadScene();
  t.Step();
  EXPECT_THAT(t.LogTexts(), ElementsAre("unloaded", "loaded", "loaded", "unloaded"));

  keeper.SetActive(false);  // listens only while switched on
  t.world.LoadScene(0);
  t.Step();
  // Still the four earlier lines: this load added none.
  EXPECT_EQ(t.LogTexts().size(), 4u);
}

}  // namespace
}  // namespace jp::test
