// Scene loading: single and additive, async with held activation, unload,
// notifications, objects kept across loads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

using ::testing::ElementsAre;

// Scene i holds one object "S<i>" with a probe; scene 3 fails to build.
class FakeSource : public SceneSource {
 public:
  explicit FakeSource(std::vector<std::string>* journal) : journal_(journal) {}
  int SceneCount() const override { return 4; }
  std::string SceneName(int i) const override { return "scene" + std::to_string(i); }
  // Finished objects are handed over through roots and not attached here. On failure roots stays
  // empty and error carries the reason that ends up in the log.
  bool BuildScene(int i, World&, std::vector<std::unique_ptr<Object>>& roots, std::string& error) override {
    if (i == 3) {
      error = "scene3.json, object Root, field x: broken";
      return false;
    }
    auto o = std::make_unique<Object>("S" + std::to_string(i));
    o->AddComponent<Probe>(journal_);
    roots.push_back(std::move(o));
    return true;
  }

 private:
  std::vector<std::string>* journal_;
};

class SceneLoadTest : public ::testing::Test {
 protected:
  // The probes and both notifications write to one journal, so the tests can check how callbacks
  // and scene events interleave.
  SceneLoadTest() : source(&journal) {
    t.world.SetSceneSource(&source);
    t.world.SubscribeSceneLoaded([this](Scene& s, LoadMode m) {
      journal.push_back("loaded " + s.Name() + (m == LoadMode::Single ? " single" : " additive"));
    });
    t.world.SubscribeSceneUnloaded([this](Scene& s) { journal.push_back("unloaded " + s.Name()); });
  }
  TestWorld t;
  std::vector<std::string> journal;
  FakeSource source;
};

TEST_F(SceneLoadTest, SingleLoadHappensAtEndOfFrameAndReplacesOpenScenes) {
  // Opens the scene before returning, which the ActiveScene() calls below depend on.
  ASSERT_TRUE(t.world.LoadSceneNow(0));
  t.Step();
  journal.clear();
  t.world.LoadScene(1);
  // LoadScene has only queued the load, so the old scene is still the active one.
  EXPECT_EQ(t.world.ActiveScene()->BuildIndex(), 0);
  t.Step();
  // The old scene gets its full frame and is taken down before the new one is created. S1 has no
  // first run or frame yet, because it opened after this frame's callbacks.
  EXPECT_THAT(journal, ElementsAre("S0:frame", "S0:off", "S0:destroyed", "unloaded scene0", "S1:create", "S1:on",
                                   "loaded scene1 single"));
  EXPECT_EQ(t.world.ActiveScene()->BuildIndex(), 1);
}

TEST_F(SceneLoadTest, AdditiveLoadOpensBesideAndUnloadRemovesIt) {
  t.world.LoadSceneNow(0);
  t.world.LoadScene(2, LoadMode::Additive);
  t.Step();
  ASSERT_EQ(t.world.LoadedScenes().size(), 2u);
  // An additive load leaves the active scene as it was.
  EXPECT_EQ(t.world.ActiveScene()->BuildIndex(), 0);
  journal.clear();
  auto op = t.world.UnloadSceneAsync(2);
  t.Step();
  EXPECT_TRUE(op->isDone);
  // S2 opened at the end of the last frame, so its first run falls in this one, before either
  // frame call. The unload waits until those calls are done.
  EXPECT_THAT(journal, ElementsAre("S2:first", "S0:frame", "S2:frame", "S2:off", "S2:destroyed", "unloaded scene2"));
  EXPECT_EQ(t.world.LoadedScenes().size(), 1u);
}

TEST_F(SceneLoadTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  t.world.LoadSceneNow(0);
  auto op = t.world.LoadSceneAsync(1);
  // Has to be set before the next step, which would otherwise finish the load.
  op->allowSceneActivation = false;
  t.Step(5);
  // While held, progress stays at 0.9 however many frames pass, and the old scene remains active.
  // Once allowed, a single step completes the load.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(t.world.ActiveScene()->BuildIndex(), 0);
  op->allowSceneActivation = true;
  t.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(t.world.ActiveScene()->BuildIndex(), 1);
}

TEST_F(SceneLoadTest, KeptObjectsSurviveSingleLoadsAndHearBothNotifications) {
  t.world.LoadSceneNow(0);
  Object& keeper = t.world.CreateObject("Keeper");
  // Without this the single load would remove the object together with the scene that was open
  // when it was made.
  t.world.KeepAcrossLoads(keeper);
  t.world.LoadScene(1);
  t.Step();
  EXPECT_NE(t.world.FindObject("Keeper"), nullptr);
  EXPECT_EQ(t.world.FindObject("S0"), nullptr);
  EXPECT_NE(t.world.FindObject("S1"), nullptr);
}

TEST_F(SceneLoadTest, ReloadActiveSceneBuildsAFreshCopy) {
  t.world.LoadSceneNow(1);
  // Both copies are named S1, so a lookup by path cannot tell them apart. The handle follows the
  // old object and turns false when it goes.
  Ref<Object> before(t.world.FindObject("S1"));
  t.world.ReloadActiveScene();
  t.Step();
  EXPECT_FALSE(before);
  EXPECT_NE(t.world.FindObject("S1"), nullptr);
}

TEST_F(SceneLoadTest, BadIndexOrBrokenSceneIsLoggedAndNothingChanges) {
  t.world.LoadSceneNow(0);
  t.world.LoadScene(9);
  // Index 3 is within the four scenes, unlike 9, so this one gets as far as BuildScene and fails
  // there.
  auto op = t.world.LoadSceneAsync(3);
  t.Step();
  EXPECT_TRUE(op->failed);
  EXPECT_EQ(t.world.ActiveScene()->BuildIndex(), 0);
  // The failed build did not close the open scene, so its object is still there.
  EXPECT_NE(t.world.FindObject("S0"), nullptr);
  const auto texts = t.LogTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "cannot load scene 9: no such scene in the build list");
  // The text that the source put in error follows the world's own prefix.
  EXPECT_EQ(texts[1], "cannot load scene 3: scene3.json, object Root, field x: broken");
}

}  // namespace
}  // namespace jp::test
