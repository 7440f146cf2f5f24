// Walking the objects while the walk's visitor changes the hierarchy: every
// object is visited exactly once and the changes land when the walk ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

using ::testing::ElementsAre;

// Walks a small object tree with ForEachObject while the visitor edits that same tree. The table
// test builds the same tree in a new world for each case, makes one change at a chosen object, and
// then checks the visiting order and the resulting path. The second test does the same with a
// component added to an object the walk has not reached yet.
class Marker : public Component {};

struct WalkCase {
  const char* what;
  // A path in the starting tree. If it did not resolve, the change would not run.
  const char* at;                          // the object whose visit makes the change
  std::function<void(World&)> change;
  const char* pathAfter;                   // an object path that must exist after the walk
};

TEST(HierarchyWalkTest, ChangesDuringAWalkLandAfterItAndEveryObjectIsVisitedOnce) {
  auto find = [](World& w, const char* path) { return w.FindObject(path); };
  const WalkCase cases[] = {
      {"the visited object moves under a root not yet visited", "A/a1",
       [&](World& w) { find(w, "A/a1")->SetParent(find(w, "B")); }, "B/a1"},
      {"the visited object moves to the roots", "A/a1", [&](World& w) { find(w, "A/a1")->SetParent(nullptr); }, "a1"},
      {"an object not yet visited moves under one already visited", "A/a2",
       [&](World& w) { find(w, "B/b1")->SetParent(find(w, "A/a1")); }, "A/a1/b1"},
      {"an object already visited moves under one not yet visited", "B",
       [&](World& w) { find(w, "A/a2")->SetParent(find(w, "B/b1")); }, "B/b1/a2"},
      {"a new object is attached under the visited one", "A", [&](World& w) { w.CreateObject("New", find(w, "A")); },
       "A/New"},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld t;
    Object& a = t.world.CreateObject("A");
    for (const char* name : {"a1", "a2", "a3"}) t.world.CreateObject(name, &a);
    Object& b = t.world.CreateObject("B");
    t.world.CreateObject("b1", &b);
    // Resolved before the walk and compared by address, so a change of parent cannot confuse the
    // match.
    Object* at = t.world.FindObject(c.at);
    std::map<const Object*, int> visits;
    std::vector<std::string> order;
    t.world.ForEachObject([&](Object& o) {
      ++visits[&o];
      order.push_back(o.name);
      if (&o == at) c.change(t.world);
    });
    // The same order holds for all cases: parents before children in the starting tree. Applied at
    // once, moving a1 under B would show it twice, and moving b1 under a1 during the visit to a2
    // would skip it. The new object is not visited.
    EXPECT_THAT(order, ElementsAre("A", "a1", "a2", "a3", "B", "b1"));
    for (const auto& [object, count] : visits) EXPECT_EQ(count, 1) << object->name;
    Object* after = t.world.FindObject(c.pathAfter);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->ActiveInHierarchy());
  }
}

TEST(HierarchyWalkTest, AComponentAddedDuringAWalkJoinsAfterItAndIsCreated) {
  TestWorld t;
  Object& a = t.world.CreateObject("A");
  Object& b = t.world.CreateObject("B");
  Marker* added = nullptr;
  bool seenDuringWalk = false;
  t.world.ForEachObject([&](Object& o) {
    if (&o == &a) added = &b.AddComponent<Marker>();
    // A comes before B, so the component has already been added when B is visited, yet the lookup
    // must not find it.
    if (&o == &b) seenDuringWalk = o.GetComponent<Marker>() != nullptr;
  });
  EXPECT_FALSE(seenDuringWalk);
  // The reference handed out during the walk is the very component that joins later, so it stays
  // valid.
  EXPECT_EQ(b.GetComponent<Marker>(), added);
  EXPECT_TRUE(added->IsCreated());
}

}  // namespace
}  // namespace jp::test
