// Collectables on their way to a level's goal: each pickup counts once, the half-way
// and final prompts, and the win on the last one with its delay or closing cut scene.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/missions/Collectable.h"
#include "tests/missions/MissionScene.h"

namespace jp::test {
namespace {

// Builds a running game level with a controller and its parked pickups, has the animal touch them
// one after another, and reads the outcome from the toast, the vibrations and the log. `Level`
// must come before a pickup is touched, since it links both sides: each pickup points to the
// controller and the controller lists the pickup's object. Tests set the win options on the
// controller it returns. The log line "current level : 1" stands for a completed level throughout.
class Collectables : public MissionScene {
 public:
  // A controller with `count` parked pickups, run once so that it has counted them.
  CollectableController& Level(int count, std::optional<std::string> half = "HALF WAY THERE",
                               std::optional<std::string> all = "ALL FOUND") {
    Object& o = g.world.CreateObject("Collectables");
    CollectableController& controller = o.AddComponent<CollectableController>();
    controller.MessageAtGetHalfCollectables = std::move(half);
    controller.MessageAtGetAllCollectables = std::move(all);
    for (int i = 0; i < count; ++i) {
      Object& p = Parked("Pickup" + std::to_string(i), i);
      Collectable& pickup = p.AddComponent<Collectable>();
      pickup.collectableController = &controller;
      pickups.push_back(&pickup);
      controller.AllCollectables.push_back(&p);
    }
    // The list is filled before this frame runs, because the controller takes its total from it.
    g.Step();
    return controller;
  }

  // In creation order, so entry i is "Pickup" + i. A Ref turns false once its pickup is destroyed,
  // which lets a test ask about one that has gone.
  std::vector<Ref<Collectable>> pickups;
};

TEST(Collectables, APickupIsTakenOnceAndLeavesTheListAtTheNextFrame) {
  Collectables s;
  GameScene& g = s.g;
  CollectableController& level = s.Level(3);
  ASSERT_EQ(level.TotalCollectables, 3);
  const std::size_t buzzes = g.Vibrations().size();  // the Play button's click gave one
  Object& pickup = s.pickups[0]->GetObject();
  pickup.SetPosition(s.Animal().Position());
  pickup.GetComponent<Collider>()->SyncTransform();
  // Not every frame holds a physics step, so up to three are tried. The loop stops at the frame of
  // the pickup, or the object would be gone before the checks below.
  for (int frame = 0; frame < 3 && !s.pickups[0]->Taken(); ++frame) g.Step();  // physics runs at 50 Hz
  ASSERT_TRUE(s.pickups[0]->Taken());
  ASSERT_TRUE(s.pickups[0]) << "still there until the next frame";
  s.pickups[0]->OnTriggerEntered(s.Animal());  // in again before it went
  g.Step(2);
  EXPECT_FALSE(s.pickups[0]) << "destroyed";
  EXPECT_EQ(level.AllCollectables.size(), 2u);
  EXPECT_EQ(g.TextAt(kToastLabel), "Excellent Pickup");
  // A second count would leave the list at 2 all the same; the extra buzz would give it away.
  EXPECT_EQ(g.Vibrations().size(), buzzes + 1) << "one buzz per pickup";
}

TEST(Collectables, OnlyTheAnimalTakesAPickup) {
  Collectables s;
  GameScene& g = s.g;
  CollectableController& level = s.Level(2);
  Object& stick = s.Parked("Stick", 9);
  stick.tag = "Attack";
  Object& pickup = s.pickups[0]->GetObject();
  pickup.SetPosition(stick.Position());
  pickup.GetComponent<Collider>()->SyncTransform();
  // As many frames as the animal's pickup is allowed above, so a physics step had its chance.
  g.Step(3);
  EXPECT_TRUE(s.pickups[0]);
  EXPECT_EQ(level.AllCollectables.size(), 2u);
}

TEST(Collectables, RemovingTheSamePickupTwiceCountsItOnce) {
  Collectables s;
  GameScene& g = s.g;
  CollectableController& level = s.Level(1);
  level.IsWinOnCollectables = true;
  // With the usual 1.5 s the single second run below would end before any win was logged.
  level.WinPanelDelay = 0;
  level.StartRoutine(level.RemoveCollectable(s.pickups[0], 0));
  level.StartRoutine(level.RemoveCollectable(s.pickups[0], 0));
  g.StepSeconds(1);
  EXPECT_TRUE(level.AllCollectables.empty());
  EXPECT_EQ(g.LogCount("current level : 1"), 1) << "the level completes once";
}

// What the toast reads 3.2 s after each pickup: the half-way message shows 3 s after the
// pickup that leaves half (rounded down), the final one at once, and otherwise the
// pickup's own prompt stays up.
struct PromptCase {
  const char* name;
  int count;
  // No value means no message, so the pickup's prompt stays; an empty string is a message and
  // blanks the toast.
  std::optional<std::string> half;
  std::optional<std::string> all;
  std::vector<std::string> toastAfterEach;
};

TEST(Collectables, HalfWayAndFinalPrompts) {
  const std::string pickup = "Excellent Pickup", half = "HALF WAY THERE", all = "ALL FOUND";
  // With three pickups half is 3 / 2 = 1: two left shows the pickup prompt, one left the half
  // message, none left the final one. With one pickup, none left meets both conditions, and the
  // half message comes 3 s later and replaces the final one.
  const std::vector<PromptCase> cases = {
      {"one: half of 1 is 0, so the half message wins", 1, half, all, {half}},
      {"two", 2, half, all, {half, all}},
      {"three: half of 3 is 1", 3, half, all, {pickup, half, all}},
      {"no half message", 2, std::nullopt, all, {pickup, all}},
      {"no messages", 2, std::nullopt, std::nullopt, {pickup, pickup}},
      {"an empty half message is shown empty", 2, "", all, {"", all}},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.name);
    Collectables s;
    GameScene& g = s.g;
    s.Level(c.count, c.half, c.all);
    for (std::size_t i = 0; i < c.toastAfterEach.size(); ++i) {
      SCOPED_TRACE(i);
      s.Touch(s.pickups[i]->GetObject());
      g.StepSeconds(3.2f);
      EXPECT_EQ(g.TextAt(kToastLabel), c.toastAfterEach[i]);
      g.StepSeconds(5);
    }
  }
}

TEST(Collectables, TheLastPickupWinsAfterTheDelayOnlyWhenTheLevelIsWonOnCollectables) {
  for (bool win : {false, true}) {
    SCOPED_TRACE(win);
    Collectables s;
    GameScene& g = s.g;
    CollectableController& level = s.Level(2);
    level.IsWinOnCollectables = win;
    s.Touch(s.pickups[0]->GetObject());
    // Longer than the win delay, so a win set off by the first pickup would show up here.
    g.StepSeconds(3);
    EXPECT_EQ(g.LogCount("current level : 1"), 0) << "one is still out";
    s.Touch(s.pickups[1]->GetObject());  // taken at the first of these frames, removed at the next
    g.StepSeconds(1.4f);
    EXPECT_EQ(g.LogCount("current level : 1"), 0) << "the win waits WinPanelDelay (1.5 s)";
    // 1.6 s in all, just past the delay.
    g.StepSeconds(0.2f);
    EXPECT_EQ(g.LogCount("current level : 1"), win ? 1 : 0);
  }
}

TEST(Collectables, ALevelThatClosesWithACutSceneStartsCutSceneOneTwoSecondsAfterTheLastPickup) {
  Collectables s;
  GameScene& g = s.g;
  // The level record is copied and the copy put in its place, so other holders of the original do
  // not see the changed flag.
  auto data = std::make_shared<LevelManager>(*g.Gm().LevelManager[0]);
  data->IsCutSceneEnableAtLevelComplete = true;
  g.Gm().LevelManager[0] = data;
  CollectableController& level = s.Level(1);
  level.IsWinOnCollectables = true;
  s.Touch(s.pickups[0]->GetObject());
  g.StepSeconds(1.9f);
  EXPECT_EQ(g.LogCount("Enable CutScene"), 0);
  g.StepSeconds(0.2f);
  EXPECT_EQ(g.LogCount("Enable CutScene"), 1);
  ASSERT_TRUE(g.Gm().cutSceneManager);
  EXPECT_EQ(g.Gm().cutSceneManager->CurrentCutScene(), 1);
  EXPECT_EQ(g.LogCount("current level : 1"), 0) << "the cut scene ends the level when it closes";
}

TEST(Collectables, APickupWithoutAControllerOnlyPlaysItsEffect) {
  Collectables s;
  GameScene& g = s.g;
  Object& p = s.Parked("Lone", 0);
  Collectable& lone = p.AddComponent<Collectable>();
  lone.TriggerParticle = s.Template("templates/effects/pickup_sparkle.json");
  ASSERT_TRUE(lone.TriggerParticle);
  s.Touch(p);
  g.Step(2);
  const Object* effect = g.Find("PickupSparkle");
  EXPECT_TRUE(effect && effect->ActiveInHierarchy()) << "the effect, at the pickup";
  EXPECT_TRUE(g.Find("Lone")) << "the pickup stays";
  EXPECT_NE(g.TextAt(kToastLabel), "Excellent Pickup");
  g.StepSeconds(3.1f);
  // Looked up again, as the earlier pointer may no longer be valid after 3 s.
  const Object* sparkle = g.Find("PickupSparkle");
  EXPECT_TRUE(!sparkle || !sparkle->ActiveInHierarchy()) << "gone 3 s later: back in its pool, switched off";
}

}  // namespace
}  // namespace jp::test
