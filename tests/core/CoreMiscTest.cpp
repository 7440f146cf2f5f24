// Random source, scene events, log, handles and lookups.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

// Exercises separate pieces of the core, with each test building its own Random, Log or TestWorld
// so that no state passes between them. The world tests create objects through t.world, give them
// the small component types declared here, and compare the results of lookups and spawns by
// address. Changes such as Destroy wait for the end of a frame, so t.Step() has to come before
// their effect is checked. The local types record or count what the world does with them, and the
// tests read those records back.
TEST(RandomTest, SameSeedSameSequenceAndRangesHoldTheirEnds) {
  Random a(7), b(7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
  Random r(3);
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 200000; ++i) {
    // Int arguments pick the overload that leaves out its upper end, so 2, 3 and 4 are the allowed
    // results. The float overload below may return its upper end.
    const int v = r.Range(2, 5);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 5);
    const float f = r.Range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
  }
  // Both float ends are reachable: with 2^24+1 steps, force them through a tiny range.
  for (int i = 0; i < 2000 && !(sawMin && sawMax); ++i) {
    // 1.0000001f is stored as the float right after 1.0f, with nothing between them, so a result
    // in range has to be one of the two ends. The loop stops once both have turned up.
    const float f = r.Range(1.0f, 1.0000001f);
    sawMin |= f == 1.0f;
    sawMax |= f == 1.0000001f;
  }
  EXPECT_TRUE(sawMin);
  EXPECT_TRUE(sawMax);
  // An empty int range gives back its lower end, although the upper end is otherwise left out.
  EXPECT_EQ(r.Range(4, 4), 4);
}

// Keeps the text of the arguments that event calls deliver, in order of arrival. The spawn and
// find tests use it just as a component to attach and look for.
class Target : public Component {
 public:
  std::vector<std::string> got;
};

TEST(SceneEventTest, CallsRunInOrderWithFixedOrFiredArgumentAndSkipGoneTargets) {
  TestWorld t;
  Target& a = t.world.CreateObject("A").AddComponent<Target>();
  Object& bObject = t.world.CreateObject("B");
  Target& b = bObject.AddComponent<Target>();
  // The cast is unchecked, so this function may be bound to Target components only.
  auto note = [](Component& c, const Argument& arg) { static_cast<Target&>(c).got.push_back(ArgumentText(arg)); };
  SceneEvent event;
  // The false flag means the stored argument is passed and the fired one ignored; the third call
  // has true and gets the fired one. Firing true therefore gives a "3" and then "true".
  event.AddCall({Ref<Component>(&a), "Note", Argument{3}, false, note});
  event.AddCall({Ref<Component>(&b), "Note", Argument{std::string("x")}, false, note});
  event.AddCall({Ref<Component>(&a), "Note", Argument{}, true, note});
  event.Fire(&t.world.log, Argument{true});
  EXPECT_THAT(a.got, ::testing::ElementsAre("3", "true"));
  EXPECT_THAT(b.got, ::testing::ElementsAre("\"x\""));
  // Destroy takes effect at the end of the stepped frame. After that the Ref in the second call is
  // empty, and b and bObject must not be touched.
  t.world.Destroy(&bObject);
  t.Step();
  // Both calls on a run again and bring its count from 2 to 4. The call on the destroyed target is
  // skipped with a warning, and the calls after it still run.
  event.Fire(&t.world.log, Argument{2.5f});
  EXPECT_EQ(a.got.size(), 4u);
  EXPECT_EQ(t.world.log.Lines().back().level, LogLevel::Warning);
}

TEST(LogTest, WarningOnceWritesOneLinePerKey) {
  Log log;
  log.Info("a");
  // The first argument is the key that decides what counts as a repeat, the second is the text
  // written.
  log.WarningOnce("k", "missing");
  log.WarningOnce("k", "missing");
  EXPECT_THAT(log.Texts(), ::testing::ElementsAre("a", "missing"));
}

// A line of parts reads as the parts written one after another, numbers in decimal.
TEST(LogTest, ALineOfPartsJoinsTextsAndNumbers) {
  Log log;
  std::vector<std::string> sunk;
  log.SetSink([&](const LogLine& line) { sunk.push_back(line.text); });
  log.Info("current level : ", 3);
  log.Info("Cutscene show ", std::string("True"));
  log.Info(-12, " of ", std::size_t{40}, std::string_view(" left"));
  log.Info("a line longer than the room it was given: ", std::string(Log::kLineRoom, 'x'));
  const std::vector<std::string> expected = {"current level : 3", "Cutscene show True", "-12 of 40 left",
                                             "a line longer than the room it was given: " +
                                                 std::string(Log::kLineRoom, 'x')};
  EXPECT_EQ(log.Texts(), expected);
  EXPECT_EQ(sunk, expected);
}

// A long session keeps a tail in memory; the sink (the log file) still gets every line.
TEST(LogTest, MemoryKeepsTheLastLinesAndTheSinkGetsThemAll) {
  Log log;
  std::size_t sunk = 0;
  log.SetSink([&](const LogLine&) { ++sunk; });
  // Several times the limit plus a remainder, so the tail does not start at a multiple of the
  // limit. With N kept lines, 3N+7 are written, the oldest one kept is number 2N+7 and the newest
  // is 3N+6.
  const std::size_t written = Log::kKeptLines * 3 + 7;
  for (std::size_t i = 0; i < written; ++i) log.Info(std::to_string(i));
  EXPECT_EQ(sunk, written);
  ASSERT_EQ(log.Lines().size(), Log::kKeptLines);
  EXPECT_EQ(log.Lines().front().text, std::to_string(written - Log::kKeptLines));
  EXPECT_EQ(log.Lines().back().text, std::to_string(written - 1));
}

// Lookups by type go through a per-type table; these are the shapes it must get right.
class Shape : public Component {};
class Ball final : public Shape {};
class Box final : public Shape {};
// Stands outside the Component tree, so finding it means crossing from a component to an unrelated
// base class.
class Tappable {
 public:
  virtual ~Tappable() = default;
};
class Bell final : public Component, public Tappable {};

TEST(ComponentLookupTest, FindsByConcreteTypeBaseOrInterfaceAndNeverConfusesSiblings) {
  TestWorld t;
  Object& o = t.world.CreateObject("O");
  Box& box = o.AddComponent<Box>();
  Bell& bell = o.AddComponent<Bell>();
  // Asked twice: the second answer comes from the table.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(o.GetComponent<Box>(), &box);
    // Ball and Box share the base Shape, so a Box on the object must not answer for a Ball.
    EXPECT_EQ(o.GetComponent<Ball>(), nullptr);
    EXPECT_EQ(o.GetComponent<Shape>(), &box);
    EXPECT_EQ(o.GetComponent<Bell>(), &bell);
    // Tappable is the second base of Bell and may sit at another address than the Bell itself. The
    // lookup has to return the adjusted pointer, which this cast computes.
    EXPECT_EQ(o.GetComponent<Tappable>(), static_cast<Tappable*>(&bell));
    EXPECT_EQ(o.GetComponents<Component>().size(), 2u);
  }
  // A second object of another make-up: Shape led to a Box on the first one and must lead to the
  // Ball here, so a remembered answer may not carry over between component types.
  Ball& ball = t.world.CreateObject("P").AddComponent<Ball>();
  EXPECT_EQ(ball.GetObject().GetComponent<Shape>(), &ball);
  EXPECT_EQ(ball.GetObject().GetComponent<Box>(), nullptr);
}

// Only components that have per-frame callbacks are called every frame; the
// others stay out of the lists, however they were made.
class Counter : public Component {
 public:
  // Raised by the overrides in the derived types; a count still at 0 shows that the callback did
  // not run.
  int frames = 0, lates = 0;
};
class Still final : public Counter {};
class Ticks : public Counter {
 public:
  void OnFrame() override { ++frames; }
};
class TicksLater final : public Ticks {};  // inherits the callback
class Follows final : public Counter {
 public:
  void OnLateFrame() override { ++lates; }
};

TEST(FrameListTest, OnlyComponentsWithPerFrameCallbacksJoinAndEachGetsItsOwn) {
  struct Case {
    const char* what;
    std::function<Counter&(Object&)> make;
    int frames, lates;
    // Expected entries over the world's per-frame lists. A type known to override one callback
    // takes one entry. The last case passes through AttachComponent, where the concrete type is
    // not known, and takes two although Ticks has no late callback.
    std::size_t listed;
  };
  const Case cases[] = {
      {"no callbacks", [](Object& o) -> Counter& { return o.AddComponent<Still>(); }, 0, 0, 0},
      {"every frame", [](Object& o) -> Counter& { return o.AddComponent<Ticks>(); }, 3, 0, 1},
      {"every frame, inherited", [](Object& o) -> Counter& { return o.AddComponent<TicksLater>(); }, 3, 0, 1},
      {"late only", [](Object& o) -> Counter& { return o.AddComponent<Follows>(); }, 0, 3, 1},
      {"made without its type known",
       [](Object& o) -> Counter& { return static_cast<Counter&>(o.AttachComponent(std::make_unique<Ticks>())); }, 3, 0,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh world for each case, so the list size counts this one component alone.
    TestWorld t;
    Counter& counter = c.make(t.world.CreateObject("O"));
    t.Step(3);  // first run, then every frame from the same frame on
    EXPECT_EQ(counter.frames, c.frames);
    EXPECT_EQ(counter.lates, c.lates);
    EXPECT_EQ(t.world.FrameListSize(), c.listed);
  }
}

// A template made in code: an object named after the template.
class NamedTemplate : public ObjectTemplate {
 public:
  explicit NamedTemplate(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const override { return name_; }
  // The object is handed back unattached and the caller owns it. Raising builds here lets the test
  // tell a new copy from a reused one.
  std::unique_ptr<Object> Build(World&, std::string&) const override {
    ++builds;
    auto o = std::make_unique<Object>(name_);
    o->AddComponent<Target>();
    return o;
  }
  // Mutable because Build is const.
  mutable int builds = 0;

 private:
  std::string name_;
};

TEST(SpawnTest, ACopyGivenBackIsReusedPerTemplateAndADestroyedOneIsDropped) {
  TestWorld t;
  auto spark = std::make_shared<NamedTemplate>("Spark");
  auto smoke = std::make_shared<NamedTemplate>("Smoke");
  // glm::quat takes w first, so (1, 0, 0, 0) is no rotation.
  Object* first = t.world.Spawn(spark, {1, 2, 3}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(first, nullptr);
  Object* second = t.world.Spawn(spark, {0, 0, 0}, glm::quat(1, 0, 0, 0));  // the first is still out
  EXPECT_NE(second, first);
  // Giving a copy back switches it off and keeps it for its own template, which is why the Smoke
  // spawn below cannot get it.
  EXPECT_TRUE(t.world.Despawn(*first));
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_NE(t.world.Spawn(smoke, {0, 0, 0}, glm::quat(1, 0, 0, 0)), first);  // another template's copy is no use
  Object* again = t.world.Spawn(spark, {4, 5, 6}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->ActiveInHierarchy());
  EXPECT_EQ(again->Position(), glm::vec3(4, 5, 6));
  // Three Spark spawns so far but two builds: the third reused the first copy.
  EXPECT_EQ(spark->builds, 2);
  Object& plain = t.world.CreateObject("Plain");
  // An object that did not come from Spawn is refused and left switched on.
  EXPECT_FALSE(t.world.Despawn(plain));
  EXPECT_TRUE(plain.ActiveSelf());
  // A copy destroyed by someone else is dropped from the pool, not handed out.
  t.world.Despawn(*second);
  // The copy is already back in the pool when it is destroyed, so the pool holds an entry whose
  // object is gone after the step.
  t.world.Destroy(second);
  t.Step();
  t.world.Despawn(*first);
  // The first copy is the one usable entry, so this spawn takes it. The next finds the pool empty
  // and has to build, which brings builds to 3.
  EXPECT_EQ(t.world.Spawn(spark, {0, 0, 0}, glm::quat(1, 0, 0, 0)), first);
  EXPECT_NE(t.world.Spawn(spark, {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
  EXPECT_EQ(spark->builds, 3);
}

// Copies made before play are handed out by Spawn without a build, created (their
// components' creation callbacks) only then; prewarming again makes no more.
TEST(SpawnTest, PrewarmedCopiesAreCreatedWhenFirstSpawned) {
  TestWorld t;
  auto spark = std::make_shared<NamedTemplate>("Spark");
  t.world.Prewarm(spark, 2);
  t.world.Prewarm(spark, 2);
  t.world.Prewarm(nullptr, 2);
  EXPECT_EQ(spark->builds, 2);
  Object* dormant = t.world.FindObject("Spark");
  ASSERT_NE(dormant, nullptr);
  EXPECT_FALSE(dormant->ActiveSelf());
  EXPECT_FALSE(dormant->GetComponent<Target>()->IsCreated()) << "not created before it is spawned";
  Object* a = t.world.Spawn(spark, {1, 0, 0}, glm::quat(1, 0, 0, 0));
  Object* b = t.world.Spawn(spark, {2, 0, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->ActiveInHierarchy() && b->ActiveInHierarchy());
  EXPECT_TRUE(a->GetComponent<Target>()->IsCreated());
  EXPECT_EQ(spark->builds, 2);
  t.world.Spawn(spark, {3, 0, 0}, glm::quat(1, 0, 0, 0));  // more at once than prewarmed: one more build
  EXPECT_EQ(spark->builds, 3);
}

TEST(FindTest, FirstLiveInstanceInHierarchyOrderSkipsSwitchedOff) {
  TestWorld t;
  Object& off = t.world.CreateObject("Off");
  off.AddComponent<Target>();
  // This Target comes first in hierarchy order, so the search has to pass over it to reach the one
  // under On.
  off.SetActive(false);
  Object& on = t.world.CreateObject("On");
  Object& child = t.world.CreateObject("Child", &on);
  Target& wanted = child.AddComponent<Target>();
  EXPECT_EQ(t.world.FindFirst<Target>(), &wanted);
  EXPECT_EQ(t.world.FindObject("On/Child"), &child);
  // A path whose last part does not match gives null, even though its parent exists.
  EXPECT_EQ(t.world.FindObject("On/Nope"), nullptr);
}

}  // namespace
}  // namespace jp::test
