// The food hunt's tree, fruit and beetles, and the water that fails a level.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animal/AnimalController.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenAnimation.h"
#include "game/missions/Coins.h"
#include "game/missions/EatBeetles.h"
#include "game/missions/EatFruit.h"
#include "game/missions/FoodHuntManager.h"
#include "game/missions/TreeShake.h"
#include "game/missions/WaterColission.h"
#include "game/play/UiManager.h"
#include "tests/missions/MissionScene.h"

namespace jp::test {
namespace {

// Runs the food hunt and the failing water inside a started first level, and checks the result
// through counters, button markers, panels and log lines. FoodHunt hangs kinematic bodies on
// TreeShake's two lists; a test taps the tree, steps the clock past the shake and then finds
// EatFruit or EatBeetles on the bodies that fell. Some tests call the contact and trigger handlers
// directly, others move an object and let physics deliver the contact. Tests that need a component
// before the tree has been shaken add it by hand.
constexpr const char* kCounter = "Canvas/GamePlay/FruitCounter";
constexpr const char* kEatButton = "Canvas/GamePlay/EatButton";
constexpr const char* kEatMarker = "Canvas/GamePlay/EatButton/Marker";
constexpr const char* kAttackMarker = "Canvas/GamePlay/AttackButton/Marker";

// The first level in play with a food hunt in it: a tree away from the route with
// fruits and beetles, and the trigger its cut scene opens.
class FoodHunt : public MissionScene {
 public:
  // The counts fill the shake's two lists, and zero leaves a list empty, which gives a tree with
  // only fruit or only beetles. A test that needs the tree over the animal passes the animal's
  // position.
  explicit FoodHunt(int fruits = 3, int beetles = 3, glm::vec3 at = {30, 0, -30}) {
    Object& mission = g.world.CreateObject("FoodHunt");
    hunt = &mission.AddComponent<FoodHuntManager>();
    Object& trigger = g.world.CreateObject("WayOn");
    // Off from the start, so that finding it active later proves the fruit count opened it.
    trigger.SetActive(false);
    hunt->Trigger = &trigger;
    tree = &g.world.CreateObject("Tree");
    tree->SetPosition(at);
    tree->AddComponent<BoxCollider>();
    shake = &tree->AddComponent<TreeShake>();
    g.world.CreateObject("Crown", tree);
    for (int i = 0; i < fruits; ++i) shake->fruitRigidbodies.push_back(Hanging("Fruit" + std::to_string(i), at, i));
    // Beetles take the slots after the fruits, so the two groups do not share places: with 3
    // fruits they start at slot 3, the next row.
    for (int i = 0; i < beetles; ++i)
      shake->BeetlesRigidbodies.push_back(Hanging("Beetle" + std::to_string(i), at, i + fruits));
    // Runs a frame with the whole scene in place before a test acts on it.
    g.Step();
  }

  // A kinematic body in the crown, 2.5 m up.
  RigidBody* Hanging(const std::string& name, glm::vec3 at, int slot) {
    Object& o = g.world.CreateObject(name);
    // Assembled while inactive, so the body first goes live with its final box size and already
    // kinematic; otherwise it could begin to fall.
    o.SetActive(false);
    // Slots fill rows of three, 0.3 m apart: slot 4 lands at x offset 0.3 * 1 - 0.3 = 0 and z
    // offset 0.3 * 1 = 0.3. With boxes 0.25 m wide, neighbours hang 0.05 m apart.
    o.SetPosition(at + glm::vec3(0.3f * static_cast<float>(slot % 3) - 0.3f, 2.5f, 0.3f * static_cast<float>(slot / 3)));
    o.AddComponent<BoxCollider>().size = glm::vec3(0.25f);
    RigidBody& body = o.AddComponent<RigidBody>();
    body.isKinematic = true;
    o.SetActive(true);
    return &body;
  }

  // The fruit must already carry EatFruit, because the component pointer is used unchecked: call
  // this after the shake has dropped the fruit.
  void Eat(Object& fruit) { fruit.GetComponent<EatFruit>()->OnContact(Animal()); }

  FoodHuntManager* hunt = nullptr;
  TreeShake* shake = nullptr;
  Object* tree = nullptr;
};

TEST(TreeShake, ATapDuringPlayDropsEveryFruitOnceAndTheTreeWaitsForIstrigger) {
  FoodHunt s;
  GameScene& g = s.g;
  // Switched off first, so that the later check sees the shake bring it back.
  g.SetOn(kEatButton, false);
  s.shake->OnTap();
  EXPECT_FALSE(s.tree->GetComponent<BoxCollider>()->Enabled()) << "disarmed at once";
  EXPECT_FALSE(g.IsOn("Canvas/GamePlay/JumpButton")) << "the mission hides the jump button while the tree shakes";
  EXPECT_TRUE(g.Ui().gamePlay.AttackButton->GetComponent<TweenAnimation>()->GetTween().IsPlaying());
  // The waits bracket the drop: at 0.45 s the fruits still hang, at 0.45 + 0.15 = 0.6 s they have
  // been released.
  g.StepSeconds(0.45f);
  EXPECT_TRUE(s.shake->fruitRigidbodies[0]->isKinematic || !s.shake->fruitRigidbodies[0]->GetObject().GetComponent<EatFruit>())
      << "the fruits hang until the shake ends";
  g.StepSeconds(0.15f);
  for (const Ref<RigidBody>& fruit : s.shake->fruitRigidbodies) {
    ASSERT_TRUE(fruit);
    EXPECT_TRUE(fruit->GetObject().GetComponent<EatFruit>());
    EXPECT_LT(fruit->Velocity().y, -1) << "pushed down";
  }
  EXPECT_TRUE(g.IsOn(kEatButton));
  // OnTap switched the collider off; after this call it has to accept taps again.
  s.tree->GetComponent<TreeShake>()->istrigger();
  EXPECT_TRUE(s.tree->GetComponent<BoxCollider>()->Enabled());
}

TEST(TreeShake, ATapBeforeTheLevelStartsDoesNothingAndTheTreeStaysArmed) {
  FoodHunt s;
  GameScene& g = s.g;
  // Lowered after the scene has started, so this flag is what sets the case apart from a tap
  // during play. The full second below is well past the 0.6 s by which an accepted tap has dropped
  // the fruit.
  g.Gm().IsLevelStart = false;
  s.shake->OnTap();
  g.StepSeconds(1);
  EXPECT_TRUE(s.tree->GetComponent<BoxCollider>()->Enabled());
  EXPECT_FALSE(s.shake->fruitRigidbodies[0]->GetObject().GetComponent<EatFruit>());
}

TEST(TreeShake, BeetlesFallByChanceAndATreeWithoutFruitLeavesTheEatButtonAlone) {
  struct Case {
    float chance;
    int fruits;
    // The number of beetles expected down; -1 leaves the number unchecked.
    int fallen;
  };
  // Chances 0 and 1 fix the result at none or all four. At 0.5 the count is open, but each
  // beetle's state must still agree with its component. The row without fruit is the one where the
  // eat button has to stay off.
  for (const Case c : {Case{0, 3, 0}, Case{1, 0, 4}, Case{0.5f, 1, -1}}) {
    SCOPED_TRACE(c.chance);
    FoodHunt s(c.fruits, 4);
    GameScene& g = s.g;
    g.SetOn(kEatButton, false);
    s.shake->chanceToFall = c.chance;
    s.shake->OnTap();
    g.StepSeconds(0.7f);
    int fallen = 0;
    for (const Ref<RigidBody>& beetle : s.shake->BeetlesRigidbodies) {
      // Either sign counts as fallen: released from kinematic, or already moving down. The
      // comparison below works both ways, so a hanging beetle with EatBeetles fails as well as a
      // fallen one without it.
      const bool fell = !beetle->GetObject().GetComponent<RigidBody>()->isKinematic || beetle->Velocity().y < -0.5f;
      EXPECT_EQ(fell, beetle->GetObject().GetComponent<EatBeetles>() != nullptr) << "a fallen beetle can be hit";
      fallen += fell ? 1 : 0;
    }
    if (c.fallen >= 0) { EXPECT_EQ(fallen, c.fallen); }
    EXPECT_EQ(g.IsOn(kEatButton), c.fruits > 0);
  }
}

TEST(EatFruit, EachFruitCountsOnceAndFromTheFifthOnEachOneRunsTheCutSceneRoutine) {
  // Six of the seven fruits get eaten; the last stays untouched to show that only eaten fruit
  // disappears.
  FoodHunt s(7, 0);
  GameScene& g = s.g;
  s.shake->OnTap();
  g.StepSeconds(0.6f);
  // Held by Ref, because a Ref to a destroyed object reads as false, which the checks at the end
  // rely on; a plain pointer would dangle.
  std::vector<Ref<Object>> fruits;
  for (const Ref<RigidBody>& f : s.shake->fruitRigidbodies) fruits.emplace_back(&f->GetObject());
  Object& stick = s.Parked("Stick", 0);  // untagged: not the animal
  fruits[0]->GetComponent<EatFruit>()->OnContact(stick);
  EXPECT_FLOAT_EQ(s.hunt->FruitCounter, 0);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    s.Eat(*fruits[i]);
    // Comes before the text check, so the label must still read 1 after two touches.
    if (i == 0) s.Eat(*fruits[0]);  // a second touch of the same fruit
    EXPECT_EQ(g.TextAt(kCounter), "Apple : " + std::to_string(i + 1));
    g.StepSeconds(0.35f);
    // The routine logs from the fifth fruit on: i = 3 gives 0, i = 4 gives 1 and i = 5 gives 2.
    // The 0.35 s before it leaves the routine time to log.
    EXPECT_EQ(g.LogCount("Cutscene show False"), std::max(0, i - 3));
    if (i == 4) {
      EXPECT_TRUE(g.Find("WayOn")->ActiveSelf()) << "the way on opens";
      EXPECT_FALSE(g.Find(kEatButton)->ActiveSelf());
      EXPECT_FALSE(FoodHuntManager::IsCounter);
      EXPECT_FALSE(g.Ui().gamePlay.AttackButton->GetComponent<TweenAnimation>()->GetTween().IsPlaying());
    }
  }
  // By the end of this wait the first fruit was eaten 6 * 0.35 + 1 = 3.1 s ago, well past its one
  // second.
  g.StepSeconds(1);
  EXPECT_EQ(g.LogCount("Enable CutScene"), 1) << "the gate's cut scene plays for the fifth fruit only";
  EXPECT_FALSE(fruits[0]) << "an eaten fruit goes a second later";
  EXPECT_TRUE(fruits[6]);
  // The flag is static and the fifth fruit cleared it, so it would stay false for later tests in
  // the same process.
  FoodHuntManager::IsCounter = true;
}

TEST(EatFruit, AFruitFallingOnTheAnimalIsEaten) {
  // Serves only to learn where the animal stands: FoodHunt needs the tree's position in its
  // constructor, before its own scene can be asked.
  MissionScene probe;
  const glm::vec3 at = probe.Animal().Position();
  FoodHunt s(1, 0, at);
  GameScene& g = s.g;
  Object& fruit = s.shake->fruitRigidbodies[0]->GetObject();
  // Slot 0 hangs 0.3 m to the side, so the fruit is moved straight above the animal.
  fruit.SetPosition(s.Animal().Position() + glm::vec3(0, 2, 0));
  // Hands the new position to the collider; moving the object is not enough for physics to see it
  // there.
  fruit.GetComponent<Collider>()->SyncTransform();
  s.shake->OnTap();
  g.StepSeconds(2);
  EXPECT_EQ(g.TextAt(kCounter), "Apple : 1");
}

TEST(EatFruit, TheEatButtonEatsOnlyFruitThatHasComeDown) {
  FoodHunt s(1, 0);
  GameScene& g = s.g;
  // Added by hand because the tree gives the component only when the fruit drops, and here it must
  // exist on a fruit that still hangs.
  EatFruit& apple = s.shake->fruitRigidbodies[0]->GetObject().AddComponent<EatFruit>();
  apple.OnTriggerEntered(s.Animal());  // a jump beside the tree reaches a hanging fruit
  EXPECT_FALSE(g.Find(kEatMarker)->ActiveSelf());
  ASSERT_TRUE(g.Tap("PlayerEat"));
  g.Step();
  EXPECT_FLOAT_EQ(s.hunt->FruitCounter, 0) << "a fruit in the tree is not eaten";
  // No new trigger event follows the drop, so the fruit has to remember the contact made while it
  // was hanging.
  s.shake->OnTap();
  g.StepSeconds(0.6f);
  ASSERT_TRUE(g.Tap("PlayerEat"));  // fallen, with the animal still in its reach
  g.Step();
  EXPECT_FLOAT_EQ(s.hunt->FruitCounter, 1);
}

TEST(EatBeetles, AnAttackHitsABeetleOnceItsCoinFliesOnceAndItPaysOneCash) {
  for (const bool withCoin : {true, false}) {
    SCOPED_TRACE(withCoin ? "with a linked coin" : "given its component by the tree");
    FoodHunt s(0, 1);
    GameScene& g = s.g;
    Object& beetle = s.shake->BeetlesRigidbodies[0]->GetObject();
    EatBeetles& hit = beetle.AddComponent<EatBeetles>();
    Ref<EnvironmentCoin> coin;
    if (withCoin) {
      Object* c = g.world.Instantiate(*s.Template("templates/pickups/coin.json"), beetle.Position(), glm::quat(1, 0, 0, 0));
      ASSERT_TRUE(c);
      coin = c->GetComponent<EnvironmentCoin>();
      hit.Instance = coin;
      g.Step();
    }
    Object& attack = s.Parked("Claws", 3);
    attack.tag = "Attack";
    // Cash is compared with this starting value, so the balance the scene begins with does not
    // matter.
    const float before = g.Cash();
    hit.OnTriggerEntered(attack);
    hit.OnTriggerEntered(attack);  // still inside, or a second claw
    EXPECT_FLOAT_EQ(g.Cash(), before + 1);
    EXPECT_EQ(g.TextAt(kCashLabel), std::to_string(static_cast<int>(before) + 1));
    if (withCoin) { EXPECT_TRUE(coin->IsCoinGet) << "the coin is on its way to the counter"; }
    // Long enough for both the beetle's removal and the coin's flight, so that a second payment on
    // arrival would show in the checks below.
    g.StepSeconds(1.5f);
    EXPECT_FALSE(g.Find("Beetle0")) << "gone 0.2 s after the hit";
    EXPECT_FLOAT_EQ(g.Cash(), before + 1) << "the coin's arrival pays nothing more";
    EXPECT_EQ(g.LogCount("CoinValue : 1"), withCoin ? 1 : 0);
  }
}

TEST(EatBeetles, TheAnimalsOwnAttackHitsABeetleInFrontOfIt) {
  FoodHunt s(0, 1);
  GameScene& g = s.g;
  Object& beetle = s.shake->BeetlesRigidbodies[0]->GetObject();
  beetle.AddComponent<EatBeetles>();
  Object& animal = s.Animal();
  // Turned by the animal's rotation, the offset means 1 m ahead and 0.6 m up whichever way the
  // animal faces.
  beetle.SetPosition(animal.Position() + animal.Rotation() * glm::vec3(0, 0.6f, 1.0f));
  beetle.GetComponent<Collider>()->SyncTransform();
  const float before = g.Cash();
  g.Step(2);
  EXPECT_TRUE(g.Tap("PlayerAttack"));
  g.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(g.Cash(), before + 1);
}

TEST(ButtonMarkers, FruitMarksTheEatButtonAndABeetleTheAttackButtonWhileTheAnimalIsNear) {
  FoodHunt s(2, 2);
  GameScene& g = s.g;
  auto part = [&](const std::vector<Ref<RigidBody>>& bodies, int i) -> Object& { return bodies[i]->GetObject(); };
  // A hanging fruit does not mark the button, so both are released before the steps begin.
  for (const Ref<RigidBody>& fruit : s.shake->fruitRigidbodies) fruit->SetKinematic(false);  // come down
  EatFruit& apple = part(s.shake->fruitRigidbodies, 0).AddComponent<EatFruit>();
  EatFruit& pear = part(s.shake->fruitRigidbodies, 1).AddComponent<EatFruit>();
  EatBeetles& bug = part(s.shake->BeetlesRigidbodies, 0).AddComponent<EatBeetles>();
  EatBeetles& moth = part(s.shake->BeetlesRigidbodies, 1).AddComponent<EatBeetles>();
  struct Step {
    const char* what;
    std::function<void()> act;
    bool eat, attack;
  };
  Object& animal = s.Animal();
  Object& claws = s.Parked("Claws", 3);
  claws.tag = "Attack";
  // The steps run in order on the same objects, so each expectation depends on the rows before it.
  // The kind entered last gets the marker, and when it is left, hit or eaten the marker passes to
  // the other kind if one is still near. No row expects both markers at once.
  const std::vector<Step> steps = {
      {"near the fruit", [&] { apple.OnTriggerEntered(animal); }, true, false},
      {"near the beetle too", [&] { bug.OnTriggerEntered(animal); }, false, true},
      {"back at the fruit", [&] { apple.OnTriggerEntered(animal); }, true, false},
      // Fruit and beetles fall close together: the button of what is still near is marked.
      {"away from the fruit, the beetle still near", [&] { apple.OnTriggerLeft(animal); }, false, true},
      {"away from the beetle", [&] { bug.OnTriggerLeft(animal); }, false, false},
      {"at a fruit and a beetle", [&] {
         apple.OnTriggerEntered(animal);
         bug.OnTriggerEntered(animal);
       }, false, true},
      {"the beetle hit", [&] { bug.OnTriggerEntered(claws); }, true, false},
      {"away from the fruit", [&] { apple.OnTriggerLeft(animal); }, false, false},
      {"between two fruits", [&] {
         apple.OnTriggerEntered(animal);
         pear.OnTriggerEntered(animal);
       }, true, false},
      {"past the first fruit", [&] { apple.OnTriggerLeft(animal); }, true, false},
      {"the second fruit eaten", [&] { pear.Eat(); }, false, false},
      {"between two beetles", [&] {
         bug.OnTriggerEntered(animal);
         moth.OnTriggerEntered(animal);
       }, false, true},
      {"past the first beetle", [&] { bug.OnTriggerLeft(animal); }, false, true},
      {"past the second", [&] { moth.OnTriggerLeft(animal); }, false, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(g.Find(kEatMarker)->ActiveSelf(), step.eat);
    EXPECT_EQ(g.Find(kAttackMarker)->ActiveSelf(), step.attack);
  }
  EXPECT_TRUE(g.Find("Canvas/GamePlay/EatButton/Icon")->ActiveSelf()) << "the icon stays in sight";
}

TEST(WaterColission, WalkingIntoWaterFailsTheLevelOnceASecondLaterAndSkipLevelCompletesIt) {
  MissionScene s;
  GameScene& g = s.g;
  Object& water = s.Parked("Water", 0);
  water.AddComponent<WaterColission>();
  Object& stick = s.Parked("Stick", 1);
  // An object that is not the animal must not start the failure; this comes first so that its
  // effect would show in the counts below.
  water.GetComponent<WaterColission>()->OnTriggerEntered(stick);
  s.Touch(water);
  water.GetComponent<WaterColission>()->OnTriggerEntered(s.Animal());  // in again within the second
  // The waits lie on either side of one second, 0.9 and 1.1 s; the two frames stepped in Touch
  // count towards it too.
  g.StepSeconds(0.9f);
  EXPECT_FALSE(g.IsOn("Canvas/LevelFailedPanel"));
  g.StepSeconds(0.2f);
  EXPECT_TRUE(g.IsOn("Canvas/LevelFailedPanel"));
  // Exactly one of each sound shows that entering the water again did not start a second failure.
  EXPECT_THAT(g.Sounds(), ::testing::Contains("LevelFailed").Times(1));
  EXPECT_THAT(g.Sounds(), ::testing::Contains("GameOver").Times(1));
  EXPECT_EQ(g.LogCount("current level : 1"), 0) << "failing keeps the progress";

  // Skipping goes through completion: the log line counted zero times above now has to appear
  // once.
  EXPECT_TRUE(g.Tap("SkipLevel"));
  g.Step(2);
  EXPECT_FALSE(g.IsOn("Canvas/LevelFailedPanel"));
  EXPECT_TRUE(g.IsOn("Canvas/LevelCompletePanel"));
  EXPECT_EQ(g.LogCount("current level : 1"), 1);
}

}  // namespace
}  // namespace jp::test
