// Random source, scene events, log, handles and lookups.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

TEST(RandomTest, SameSeedSameSequenceAndRangesHoldTheirEnds) {
  Random a(7), b(7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
  Random r(3);
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 200000; ++i) {
    const int v = r.Range(2, 5);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 5);
    const float f = r.Range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
  }
  // Both float ends are reachable: with 2^24+1 steps, force them through a tiny range.
  for (int i = 0; i < 2000 && !(sawMin && sawMax); ++i) {
    const float f = r.Range(1.0f, 1.0000001f);
    sawMin |= f == 1.0f;
    sawMax |= f == 1.0000001f;
  }
  EXPECT_TRUE(sawMin);
  EXPECT_TRUE(sawMax);
  EXPECT_EQ(r.Range(4, 4), 4);
}

class Target : public Component {
 public:
  std::vector<std::string> got;
};

TEST(SceneEventTest, CallsRunInOrderWithFixedOrFiredArgumentAndSkipGoneTargets) {
  TestWorld t;
  Target& a = t.world.CreateObject("A").AddComponent<Target>();
  Object& bObject = t.world.CreateObject("B");
  Target& b = bObject.AddComponent<Target>();
  auto note = [](Component& c, const Argument& arg) { static_cast<Target&>(c).got.push_back(ArgumentText(arg)); };
  SceneEvent event;
  event.AddCall({Ref<Component>(&a), "Note", Argument{3}, false, note});
  event.AddCall({Ref<Component>(&b), "Note", Argument{std::string("x")}, false, note});
  event.AddCall({Ref<Component>(&a), "Note", Argument{}, true, note});
  event.Fire(&t.world.log, Argument{true});
  EXPECT_THAT(a.got, ::testing::ElementsAre("3", "true"));
  EXPECT_THAT(b.got, ::testing::ElementsAre("\"x\""));
  t.world.Destroy(&bObject);
  t.Step();
  event.Fire(&t.world.log, Argument{2.5f});
  EXPECT_EQ(a.got.size(), 4u);
  EXPECT_EQ(t.world.log.Lines().back().level, LogLevel::Warning);
}

TEST(LogTest, WarningOnceWritesOneLinePerKey) {
  Log log;
  log.Info("a");
  log.WarningOnce("k", "missing");
  log.WarningOnce("k", "missing");
  EXPECT_THAT(log.Texts(), ::testing::ElementsAre("a", "missing"));
}

// A long session keeps a tail in memory; the sink (the log file) still gets every line.
TEST(LogTest, MemoryKeepsTheLastLinesAndTheSinkGetsThemAll) {
  Log log;
  std::size_t sunk = 0;
  log.SetSink([&](const LogLine&) { ++sunk; });
  const std::size_t written = Log::kKeptLines * 3 + 7;
  for (std::size_t i = 0; i < written; ++i) log.Info(std::to_string(i));
  EXPECT_EQ(sunk, written);
  ASSERT_EQ(log.Lines().size(), Log::kKeptLines);
  EXPECT_EQ(log.Lines().front().text, std::to_string(written - Log::kKeptLines));
  EXPECT_EQ(log.Lines().back().text, std::to_string(written - 1));
}

TEST(FindTest, FirstLiveInstanceInHierarchyOrderSkipsSwitchedOff) {
  TestWorld t;
  Object& off = t.world.CreateObject("Off");
  off.AddComponent<Target>();
  off.SetActive(false);
  Object& on = t.world.CreateObject("On");
  Object& child = t.world.CreateObject("Child", &on);
  Target& wanted = child.AddComponent<Target>();
  EXPECT_EQ(t.world.FindFirst<Target>(), &wanted);
  EXPECT_EQ(t.world.FindObject("On/Child"), &child);
  EXPECT_EQ(t.world.FindObject("On/Nope"), nullptr);
}

}  // namespace
}  // namespace jp::test
