// World cash and coins: cash pays one unit once; the coin box bursts once into coins
// that land, fly to the on-screen counter and pay there.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/missions/Cash.h"
#include "game/missions/Coins.h"
#include "game/play/UiManager.h"
#include "tests/missions/MissionScene.h"

namespace jp::test {
namespace {

// Coins of a box so far: those still in the world and those that arrived at the counter.
int Thrown(const GameScene& g);

// Places the animal on cash, the coin box and coins, steps the world and follows the money to the
// store and the counter. A box throws coins that fall, come to rest and wait for the animal; a
// touched coin flies to the counter, is destroyed there and leaves a log line. The tests count
// coins from both ends, those still in the world and those logged. Coins skips objects already
// marked for destruction, so an arrived coin is not counted twice.
std::vector<EnvironmentCoin*> Coins(const World& world) {
  std::vector<EnvironmentCoin*> out;
  world.ForEachObject([&](Object& o) {
    if (EnvironmentCoin* c = o.GetComponent<EnvironmentCoin>(); c && !o.IsDestroyRequested()) out.push_back(c);
  });
  return out;
}

// A coin moves from the first term to the second on arrival, so the sum stays put while coins are
// being collected: 7 in the world and 3 logged still make 10. The log count covers the whole
// scene, so this suits a single box per test.
int Thrown(const GameScene& g) {
  return static_cast<int>(Coins(g.world).size()) + g.LogCount("CoinValue : 1");
}

TEST(WorldCash, RunningThroughCashPaysOneUnitStoredBeforeItIsShownAndSwitchesItOff) {
  MissionScene s;
  GameScene& g = s.g;
  Object* cash = g.Find("Clearing/Cash0");
  ASSERT_TRUE(cash);
  // Later amounts are measured against this, so the test does not depend on the starting cash.
  const float before = g.Cash();
  s.Animal().SetPosition(cash->Position());
  g.Step(3);
  EXPECT_FLOAT_EQ(g.Cash(), before + 1);
  EXPECT_FLOAT_EQ(g.store->GetFloat(PlayerPrefsManager::kTotalCash, 0), before + 1);
  EXPECT_EQ(g.TextAt(kCashLabel), std::to_string(static_cast<int>(before) + 1));
  EXPECT_FALSE(cash->ActiveSelf());
  EXPECT_TRUE(g.Find("PickupSparkle")) << "the effect, which removes itself";

  cash->GetComponent<Cash>()->collectStar();  // a late second call from the scene
  EXPECT_FLOAT_EQ(g.Cash(), before + 1) << "switched-off cash pays nothing";
}

TEST(WorldCash, ThePickupsOfTheFirstLevelLieOffTheTutorialLines) {
  MissionScene s;
  GameScene& g = s.g;
  int found = 0;
  // Stops at the first missing name, so the cash must be numbered from 0 without gaps.
  for (int i = 0; Object* cash = g.Find("Clearing/Cash" + std::to_string(i)); ++i, ++found) {
    const float z = cash->Position().z;
    // For the line at 10, for example, any z from 8.5 to 11.5 is refused.
    for (float line : {5.0f, 10.0f, 21.0f, 25.0f, 34.0f}) EXPECT_GT(std::abs(z - line), 1.5f) << cash->Path();
  }
  // Keeps the loop from passing when it found no cash at all.
  EXPECT_GE(found, 3);
  EXPECT_TRUE(g.Find("Clearing/CoinBox"));
}

// Steps shared by the coin tests. Burst returns a reference to a box that is removed two seconds
// later, so a caller that steps further must copy what it needs or hold a Ref.
class CoinBox : public MissionScene {
 public:
  // Walks the animal into the level's coin box.
  Object& Burst() {
    Object* box = g.Find("Clearing/CoinBox");
    EXPECT_TRUE(box);
    Animal().SetPosition(box->Position());
    g.Step(2);
    return *box;
  }
  // Bursts the box, then steps back while every coin lands.
  void BurstAndStepBack() {
    Object& box = Burst();
    // The box is read before the long step, during which it is removed.
    Animal().SetPosition(box.Position() + glm::vec3(0, 0, -6));
    g.StepSeconds(3);
  }
  // Walks the animal over every resting coin in turn.
  void PickAll() {
    // The list is complete before the walk starts, so coins leaving the world do not disturb the
    // search through its objects.
    for (EnvironmentCoin* coin : Coins(g.world)) {
      Animal().SetPosition(coin->GetObject().Position());
      g.Step(2);
    }
  }
};

TEST(CoinBoxBurst, TheBoxBurstsOnceIntoItsCoinsOneEveryTenthOfASecondAndGoesAfterTwoSeconds) {
  CoinBox s;
  GameScene& g = s.g;
  Object& box = s.Burst();
  // Turns false once the object is destroyed, which a plain reference could not tell.
  Ref<Object> boxRef = &box;
  const int early = Thrown(g);
  EXPECT_GE(early, 1);
  EXPECT_LE(early, 2);
  g.StepSeconds(0.5f);
  // Five more coins are due in half a second on top of the first one or two; the range leaves room
  // for frame timing.
  const int half = Thrown(g);
  EXPECT_GE(half, 5);
  EXPECT_LE(half, 7);
  // A small move within the box must not start a second burst.
  s.Animal().SetPosition(s.Animal().Position() + glm::vec3(0.05f, 0, 0));  // still inside
  // Now 1.5 s into the burst: the tenth coin was due at about 0.9 s, and the box still has half a
  // second left.
  g.StepSeconds(1.0f);
  EXPECT_EQ(Thrown(g), 10) << "RewardCoins, once";
  EXPECT_TRUE(boxRef);
  g.StepSeconds(0.6f);
  EXPECT_FALSE(boxRef) << "removed 2 s after the burst began";
  EXPECT_EQ(Thrown(g), 10);
}

TEST(CoinBoxBurst, AGreedyBoxEndsItsBurstWhenItGoes) {
  CoinBox s;
  GameScene& g = s.g;
  // A hundred coins would take ten seconds, but the box lasts two, which at one coin per tenth of
  // a second gives about 20.
  g.Find("Clearing/CoinBox")->GetComponent<EnemyCoin>()->RewardCoins = 100;
  s.Burst();
  g.StepSeconds(4);
  EXPECT_GE(Thrown(g), 19);
  EXPECT_LE(Thrown(g), 21);
}

TEST(CoinBoxBurst, ThrownCoinsLandAndRestAsTriggers) {
  CoinBox s;
  GameScene& g = s.g;
  Object& box = s.Burst();
  // Copied because the box no longer exists when the distances are measured.
  const glm::vec3 where = box.Position();
  s.Animal().SetPosition(where + glm::vec3(0, 0, -6));  // out of the way while they fall
  g.StepSeconds(3);
  const std::vector<EnvironmentCoin*> coins = Coins(g.world);
  ASSERT_EQ(coins.size(), 10u);
  for (EnvironmentCoin* coin : coins) {
    Object& o = coin->GetObject();
    SCOPED_TRACE(o.Path());
    // Kinematic, so physics no longer moves the coin, and a trigger, so the animal can run through
    // it and still be noticed.
    EXPECT_TRUE(o.GetComponent<RigidBody>()->isKinematic);
    EXPECT_TRUE(o.GetComponent<Collider>()->IsTrigger());
    EXPECT_LT(o.Position().y, 0.3f) << "on the ground";
    // Measured on the ground plane alone; height has its own limit above.
    EXPECT_LE(glm::length(glm::vec2(o.Position().x - where.x, o.Position().z - where.z)), 1.6f);
    EXPECT_FALSE(coin->IsCoinGet);
  }
}

TEST(CoinFlight, EachPickedUpCoinFliesToTheCounterPulsesItAndPaysItsValue) {
  CoinBox s;
  GameScene& g = s.g;
  s.BurstAndStepBack();
  const float before = g.Cash();
  Object* counter = g.Ui().TargetCoin.Get();
  ASSERT_TRUE(counter);

  EnvironmentCoin* coin = Coins(g.world).front();
  // The coin is destroyed during the test; this handle shows it without touching the freed object.
  Ref<Object> coinRef = &coin->GetObject();
  Object* image = coin->CoinImage.Get();
  ASSERT_TRUE(image);
  s.Animal().SetPosition(coin->GetObject().Position());
  g.Step(2);
  ASSERT_TRUE(coin->IsCoinGet);
  int flying = 0;  // the animal may reach its neighbours too
  for (EnvironmentCoin* c : Coins(g.world)) flying += c->IsCoinGet ? 1 : 0;
  EXPECT_FALSE(coin->GetObject().Child(0)->ActiveSelf()) << "the body in the world is off";
  EXPECT_TRUE(coin->CoinCanvas->ActiveSelf());
  bool drawn = false;
  // An active canvas does not prove that anything is drawn, so the image is looked up in the draw
  // list itself.
  for (const UiDrawItem& item : g.world.GetService<UiSystem>()->DrawList())
    drawn = drawn || (item.image && &item.image->GetObject() == image);
  EXPECT_TRUE(drawn) << "the flying image is on screen";
  const float startGap = glm::distance(glm::vec2(image->Position()), glm::vec2(counter->Position()));
  EXPECT_GT(startGap, 50) << "it starts where the coin is on screen";
  // Midway: the image is closer to the counter but has not arrived, so no cash has been added.
  g.StepSeconds(0.2f);
  EXPECT_LT(glm::distance(glm::vec2(image->Position()), glm::vec2(counter->Position())), startGap);
  EXPECT_FLOAT_EQ(g.Cash(), before) << "paid on arrival";
  // At 0.45 s the flight is over, also for neighbours picked up in the same two frames.
  g.StepSeconds(0.25f);
  EXPECT_FALSE(coinRef) << "destroyed on arrival";
  EXPECT_EQ(g.LogCount("CoinValue : 1"), flying);
  EXPECT_FLOAT_EQ(g.Cash(), before + static_cast<float>(flying));
  EXPECT_EQ(g.TextAt(kCashLabel), std::to_string(static_cast<int>(before) + flying));
  EXPECT_GT(counter->LocalScale().x, 1.05f) << "the counter pulses";
  g.StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(counter->LocalScale().x, 1);

  s.PickAll();
  g.StepSeconds(1);
  EXPECT_TRUE(Coins(g.world).empty());
  // The amount from before the first pick-up is still the base, so the coins paid earlier are part
  // of the ten.
  EXPECT_FLOAT_EQ(g.Cash(), before + 10) << "one unit per coin of the box";
  EXPECT_EQ(g.LogCount("CoinValue : 1"), 10);
}

TEST(CoinFlight, ACoinSentFromOutsideFliesOnceAndPaysNothing) {
  CoinBox s;
  GameScene& g = s.g;
  s.BurstAndStepBack();
  const float before = g.Cash();
  EnvironmentCoin* coin = Coins(g.world).front();
  coin->Move();  // a hit beetle sends it and pays its own cash
  // Must follow Move: the coin is already on its way, so this touch may neither restart the flight
  // nor turn it into a paid one.
  coin->OnTriggerEntered(s.Animal());  // and the collector reaches it on its way
  g.StepSeconds(1);
  // The line is logged on arrival even when no cash is paid, so the log counts flights and the
  // cash shows payment.
  EXPECT_EQ(g.LogCount("CoinValue : 1"), 1) << "it flies once";
  EXPECT_FLOAT_EQ(g.Cash(), before);
}

TEST(CoinCollector, SetsItsInstanceAndMovesByTheAxesAtItsSpeed) {
  MissionScene s;
  GameScene& g = s.g;
  PlayerCoin* own = s.Animal().GetComponent<PlayerCoin>();
  ASSERT_TRUE(own) << "every player animal carries the collector";
  EXPECT_EQ(PlayerCoin::PlayerCoinInstance.Get(), own);
  EXPECT_EQ(own->speed, 0) << "the animal's own controller moves it";

  Object& probe = g.world.CreateObject("Collector");
  probe.SetEulerAngles({0, 90, 0});  // local +Z is world +X
  probe.AddComponent<PlayerCoin>().speed = 5;
  // The new collector takes over the shared instance in its first frame, replacing the animal's.
  g.Step();
  EXPECT_EQ(&PlayerCoin::PlayerCoinInstance->GetObject(), &probe);
  g.engine.input.QueueGamepadAxis("LeftY", 1);
  g.StepSeconds(1);
  // Full axis 1 times speed 5 for one second gives 5 units.
  EXPECT_NEAR(probe.Position().x, 5, 0.3f);
  // No drift along world Z shows that the axis moves it along its own forward direction.
  EXPECT_NEAR(probe.Position().z, 0, 1e-3f);
}

}  // namespace
}  // namespace jp::test
