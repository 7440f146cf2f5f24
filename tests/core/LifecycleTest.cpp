// Lifecycle order: creation, switch, first run, every frame, destroy, quit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

using ::testing::ElementsAre;

// Checks which callbacks run, and in what order, as objects are attached, switched, stepped and
// destroyed. Make attaches an object with a Probe, which writes entries such as "A:create" to the
// shared journal. Tests clear the journal just before the action of interest, so the expected list
// holds what that action caused. World and journal are new for each test.
class LifecycleTest : public ::testing::Test {
 protected:
  Object& Make(const std::string& name, bool active = true, Object* parent = nullptr) {
    auto o = std::make_unique<Object>(name);
    // The switch and the probe are set before attaching, because attaching an active object runs
    // its creation callbacks at once.
    o->SetActive(active);
    o->AddComponent<Probe>(&journal);
    return t.world.Attach(std::move(o), parent);
  }
  TestWorld t;
  std::vector<std::string> journal;
};

TEST_F(LifecycleTest, CreationThenSwitchOnAtOnceFirstRunNextFrameBeforeFrames) {
  Object& a = Make("A");
  Make("B", true, &a);
  EXPECT_THAT(journal, ElementsAre("A:create", "A:on", "B:create", "B:on"));
  journal.clear();
  t.Step();
  // Both first runs come before either frame call, so B is set up by the time A gets its first
  // frame.
  EXPECT_THAT(journal, ElementsAre("A:first", "B:first", "A:frame", "B:frame"));
}

TEST_F(LifecycleTest, ObjectStartingOffIsCreatedAtFirstSwitchOn) {
  Object& a = Make("A", false);
  t.Step(3);
  EXPECT_TRUE(journal.empty());
  a.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("A:create", "A:on"));
  a.SetActive(false);
  a.SetActive(true);
  // Creation happens once; later switches add just off and on.
  EXPECT_THAT(journal, ElementsAre("A:create", "A:on", "A:off", "A:on"));
}

TEST_F(LifecycleTest, SwitchingParentPropagatesToChildrenOnlyWhereStateChanges) {
  Object& a = Make("A");
  Make("B", true, &a);
  Object& c = Make("C", false, &a);
  journal.clear();
  a.SetActive(false);
  // C has no entry because its own switch already kept it off. For the same reason it stays off
  // when A comes back on.
  EXPECT_THAT(journal, ElementsAre("A:off", "B:off"));
  EXPECT_FALSE(c.ActiveInHierarchy());
  journal.clear();
  a.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("A:on", "B:on"));
}

TEST_F(LifecycleTest, SwitchedOffComponentGetsNoFramesAndFirstRunWaitsUntilOn) {
  Object& a = Make("A", true);
  // Make already created the object, but its first run is still pending when it goes off.
  a.SetActive(false);
  journal.clear();
  t.Step(2);
  EXPECT_TRUE(journal.empty());
  a.SetActive(true);
  t.Step();
  EXPECT_THAT(journal, ElementsAre("A:on", "A:first", "A:frame"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndRunsOffThenDestroyed) {
  Object& a = Make("A");
  Make("B", true, &a);
  t.Step();
  journal.clear();
  // The handle turns false once the object is gone, so it can be tested when the plain reference
  // no longer may be used.
  Ref<Object> ref(&a);
  t.world.Destroy(&a);
  EXPECT_TRUE(ref);  // still there until the frame ends
  t.Step();
  // The frame calls still run in the frame of the destroy. After that the whole subtree goes off
  // before the first destroyed callback.
  EXPECT_THAT(journal, ElementsAre("A:frame", "B:frame", "A:off", "B:off", "A:destroyed", "B:destroyed"));
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
  Object& a = Make("A");
  Ref<Object> ref(&a);
  t.world.Destroy(&a, 0.5f);
  // 0.45 s is short of the delay and 0.55 s is past it; staying clear of exactly 0.5 keeps
  // rounding out of the result.
  t.StepSeconds(0.45f);
  EXPECT_TRUE(ref);
  t.StepSeconds(0.1f);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAnObjectThatNeverWasOnRunsNoCallbacks) {
  Object& a = Make("A", false);
  t.world.Destroy(&a);
  t.Step();
  EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, QuitReachesEveryCreatedComponentThenUnloads) {
  Make("A");
  Make("B", false);
  t.Step();
  journal.clear();
  t.world.Quit();
  // B was off from the start and so was not created, which leaves it out of quit and destroy
  // alike.
  EXPECT_THAT(journal, ElementsAre("A:quit", "A:off", "A:destroyed"));
}

// Notes each OnPrepare with what it could see then: whether it was created yet and
// how many children its object had.
class PrepareProbe : public Component {
 public:
  explicit PrepareProbe(std::vector<std::string>* journal) : journal_(journal) {}
  void OnPrepare() override {
    journal_->push_back("prepare created=" + std::to_string(IsCreated()) +
                        " children=" + std::to_string(GetObject().ChildCount()));
  }
  void OnCreate() override { journal_->push_back("create"); }

 private:
  std::vector<std::string>* journal_;
};

TEST_F(LifecycleTest, PrepareRunsOnceWhenTheObjectJoinsTheWorldOnOrOffBeforeCreation) {
  struct Case {
    const char* name;
    bool active;
    std::vector<std::string> afterAttach;
  };
  const Case cases[] = {
      {"switched on", true, {"prepare created=0 children=1", "create"}},
      {"switched off", false, {"prepare created=0 children=1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    auto built = std::make_unique<Object>("Built");
    built->SetActive(c.active);
    built->AddComponent<PrepareProbe>(&journal);
    built->AddChildDetached(std::make_unique<Object>("Child"));
    Object& o = t.world.Attach(std::move(built));
    EXPECT_EQ(journal, c.afterAttach);
    journal.clear();
    o.SetActive(false);
    o.SetActive(true);
    t.world.KeepAcrossLoads(o);
    EXPECT_THAT(journal, c.active ? std::vector<std::string>{} : std::vector<std::string>{"create"});
  }
}

TEST_F(LifecycleTest, AComponentAddedToAnObjectInTheWorldIsPreparedAtOnce) {
  Object& a = Make("A", false);
  journal.clear();
  a.AddComponent<PrepareProbe>(&journal);
  EXPECT_THAT(journal, ElementsAre("prepare created=0 children=0"));
}

TEST_F(LifecycleTest, ComponentSwitchIsSeparateFromObjectSwitch) {
  Object& a = Make("A");
  t.Step();
  journal.clear();
  Probe* p = a.GetComponent<Probe>();
  p->SetEnabled(false);
  t.Step();
  p->SetEnabled(true);
  t.Step();
  // The step while disabled adds nothing. The first run was done earlier and is not repeated, so
  // re-enabling gives on and then a frame.
  EXPECT_THAT(journal, ElementsAre("A:off", "A:on", "A:frame"));
}

// A component that switches its own object off in OnCreate stops the walk there.
class SwitchesSelfOff : public Component {
 public:
  void OnCreate() override { GetObject().SetActive(false); }
};

TEST_F(LifecycleTest, CallbackSwitchingObjectOffStopsActivation) {
  auto o = std::make_unique<Object>("A");
  // Added before the probe so that its OnCreate runs first and cuts the walk short before the
  // probe is created.
  o->AddComponent<SwitchesSelfOff>();
  o->AddComponent<Probe>(&journal);
  Object& a = t.world.Attach(std::move(o));
  EXPECT_FALSE(a.ActiveInHierarchy());
  EXPECT_TRUE(journal.empty());
  a.SetActive(true);
  // The second switch-on does not run the finished OnCreate again, or the object would go off once
  // more. The walk goes on to the probe.
  EXPECT_THAT(journal, ElementsAre("A:create", "A:on"));
}

// A cue of a switching-on parent: starts a routine on its first child's probe, as a
// cut scene's timeline starts its pieces.
class StartsChildRoutine : public Component {
 public:
  void OnSwitchOn() override {
    Probe* child = GetObject().Child(0)->GetComponent<Probe>();
    // StartRoutine runs the body up to its first wait, so "routine" is written before the child
    // itself has been created.
    child->StartRoutine(Note(child));
  }
  void OnCreate() override {
    // Runs before OnSwitchOn and before the walk reaches the children, so the second child is off
    // when its turn comes and gets no callbacks.
    if (switchChildOff) GetObject().Child(1)->SetActive(false);
  }
  Routine Note(Probe* child) {
    child->Note("routine");
    co_await NextFrame{};
    child->Note("routine-next");
  }
  bool switchChildOff = false;
};

TEST_F(LifecycleTest, ASwitchingOnParentMayStartRoutinesOnChildrenThatSwitchOnWithIt) {
  for (const bool switchSecondOff : {false, true}) {
    SCOPED_TRACE(switchSecondOff ? "the parent switches its second child off first" : "both children on");
    journal.clear();
    auto parent = std::make_unique<Object>("P");
    // Starts off so that both children can be attached before any callback runs.
    parent->SetActive(false);
    parent->AddComponent<StartsChildRoutine>().switchChildOff = switchSecondOff;
    Object& p = t.world.Attach(std::move(parent));
    Make("A", true, &p);
    Make("B", true, &p);
    journal.clear();
    p.SetActive(true);
    if (switchSecondOff)
      EXPECT_THAT(journal, ElementsAre("A:routine", "A:create", "A:on"));
    else
      EXPECT_THAT(journal, ElementsAre("A:routine", "A:create", "A:on", "B:create", "B:on"));
    journal.clear();
    t.Step();
    // The same step also writes first runs and frames, so the test looks for this one entry
    // instead of the full list.
    EXPECT_THAT(journal, ::testing::Contains("A:routine-next"));
    EXPECT_THAT(t.LogTexts(), ::testing::Not(::testing::Contains(::testing::HasSubstr("routine not started"))));
    // Removes the tree before the next round, which builds another one in the same world.
    t.world.Destroy(&p);
    t.Step();
  }
}

TEST_F(LifecycleTest, ReparentingKeepsWorldTransform) {
  Object& a = Make("A");
  Object& b = Make("B");
  a.SetPosition({10, 0, 0});
  a.SetEulerAngles({0, 90, 0});
  b.SetPosition({10, 0, 5});
  b.SetParent(&a);
  EXPECT_NEAR(b.Position().z, 5, 1e-4);
  EXPECT_NEAR(b.Position().x, 10, 1e-4);
  EXPECT_EQ(a.Child(0), &b);
  EXPECT_EQ(b.Path(), "A/B");
  // The world offset from parent to child is (0, 0, 5). With the parent turned 90 degrees about Y,
  // world +Z is its local -X, hence -5.
  EXPECT_NEAR(b.LocalPosition().x, -5, 1e-4);  // parent's +Z now points along world +X
}

TEST(EulerTest, RoundTripsCommonAngles) {
  const glm::vec3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 10}, {0, 270, 0}, {350, 10, 5}, {10, 180, 0}};
  for (const glm::vec3& c : cases) {
    Object o;
    o.SetLocalEulerAngles(c);
    const glm::vec3 back = o.LocalEulerAngles();
    Object p;
    p.SetLocalEulerAngles(back);
    // Angles are not compared directly, because different triples can mean one rotation, such as a
    // yaw of 270 and of -90. A quaternion and its negative are also the same rotation, so the size
    // of the dot product must be 1.
    const float dot = std::abs(glm::dot(o.LocalRotation(), p.LocalRotation()));
    EXPECT_NEAR(dot, 1.0f, 1e-4) << c.x << "," << c.y << "," << c.z;
  }
  Object yaw;
  yaw.SetLocalEulerAngles({0, 90, 0});
  // The round trip alone would pass with the turning direction reversed; this fixes its sign.
  EXPECT_NEAR(yaw.Forward().x, 1, 1e-5);
}

}  // namespace
}  // namespace jp::test
