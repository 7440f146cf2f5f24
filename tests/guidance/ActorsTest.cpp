// Animals that only play animations, and the player's spawn marker: delays in
// game time, switching off before the start, second animations on cue, and the
// marker's retries until there is a player to place.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/animal/AnimalController.h"
#include "game/guidance/AnimationsOnly.h"
#include "game/guidance/PlayerSpawnPosition.h"
#include "game/play/GameManager.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

class ActorsTest : public ::testing::Test {
 protected:
  // An animal with an animator and an animation-only component, switched on.
  template <class A>
  A& MakeActor(typename A::AnimationName start, float delay) {
    Object& o = t.world.CreateObject("Animal");
    o.SetActive(false);
    animator = &o.AddComponent<Animator>();
    A& actor = o.AddComponent<A>();
    actor.SelectedAnimation = start;
    actor.AnimationInitalPlayDelay = delay;
    o.SetActive(true);
    return actor;
  }
  TestWorld t;
  Animator* animator = nullptr;
};

TEST_F(ActorsTest, TheStartAnimationPlaysAfterItsDelayInGameTime) {
  struct Case {
    float delay;
    float timeScale;
    float before;  // seconds at which it is not playing yet
    float after;   // seconds at which it plays
  } cases[] = {{0, 1, 0, 1.0f / 60}, {0.5f, 1, 0.45f, 0.55f}, {0.5f, 0.5f, 0.95f, 1.05f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("delay " + std::to_string(c.delay) + ", time scale " + std::to_string(c.timeScale));
    t.world.time.SetTimeScale(c.timeScale);
    MakeActor<AnimationsOnly>(AnimationsOnly::AnimationName::Sit1, c.delay);
    if (c.before > 0) t.StepSeconds(c.before);
    EXPECT_FALSE(animator->IsState("Sit1"));
    t.StepSeconds(c.after - c.before);
    EXPECT_TRUE(animator->IsState("Sit1"));
  }
}

TEST_F(ActorsTest, SwitchedOffBeforeItsDelayItPlaysNothingAndOnAgainStartsANewDelay) {
  AnimationsOnly& actor = MakeActor<AnimationsOnly>(AnimationsOnly::AnimationName::Sleep, 0.5f);
  t.StepSeconds(0.3f);
  actor.GetObject().SetActive(false);
  t.StepSeconds(1);
  actor.GetObject().SetActive(true);
  t.StepSeconds(0.3f);
  EXPECT_FALSE(animator->IsState("Sleep"));
  t.StepSeconds(0.3f);
  EXPECT_TRUE(animator->IsState("Sleep"));
}

TEST_F(ActorsTest, SecondAnimationsFollowTheirCueAndStandStillWhilePaused) {
  AnimationsOnly& cub = MakeActor<AnimationsOnly>(AnimationsOnly::AnimationName::Idle2, 0);
  Animator* cubAnimator = animator;
  ElderLionAnimations& elder = MakeActor<ElderLionAnimations>(ElderLionAnimations::AnimationName::Sit, 0);
  t.Step();
  cub.AimationChanged();
  elder.PlayStandAimation();
  t.world.time.SetTimeScale(0);
  t.StepSeconds(3);
  EXPECT_TRUE(cubAnimator->IsState("Idle2"));
  EXPECT_TRUE(animator->IsState("Sit"));
  t.world.time.SetTimeScale(1);
  t.StepSeconds(1.05f);
  EXPECT_TRUE(cubAnimator->IsState("Roar"));
  EXPECT_TRUE(animator->IsState("Sit"));
  t.StepSeconds(1);
  EXPECT_TRUE(animator->IsState("Stand"));
}

// A level controller that builds nothing (its object stays off) and a marker.
class SpawnTest : public ::testing::Test {
 protected:
  SpawnTest() {
    Object& gmObject = t.world.CreateObject("GameManager");
    gmObject.SetActive(false);
    GameManager::Instance = &gmObject.AddComponent<GameManager>();
    Object& marker = t.world.CreateObject("PlayerSpawn");
    marker.SetPosition({4, 0, -3});
    marker.SetRotation(EulerToQuat({0, 90, 0}));
    marker.AddComponent<PlayerSpawnPosition>();
  }
  ~SpawnTest() override { GameManager::Instance = nullptr; }
  Object& SpawnPlayer() {
    Object& o = t.world.CreateObject("Lion");
    GameManager::Instance->ActivePlayer = &o.AddComponent<AnimalController>();
    return o;
  }
  TestWorld t;
};

TEST_F(SpawnTest, APlayerThatComesLateIsPlacedAtTheNextTry) {
  t.StepSeconds(0.35f);  // the marker tried at 0.2 s and 0.3 s
  Object& lion = SpawnPlayer();
  t.StepSeconds(0.02f);
  EXPECT_EQ(lion.Position(), glm::vec3(0));
  t.StepSeconds(0.06f);  // 0.4 s: the third try finds it
  EXPECT_NEAR(glm::distance(lion.Position(), glm::vec3(4, 0, -3)), 0, 1e-4f);
  EXPECT_NEAR(QuatToEuler(lion.Rotation()).y, 90, 1e-3f);
  // Placed once: a later respawn is left where it is.
  lion.SetPosition({1, 0, 1});
  t.StepSeconds(1);
  EXPECT_EQ(lion.Position(), glm::vec3(1, 0, 1));
}

}  // namespace
}  // namespace jp::test
