// The hyena's patrol and flight and the lion king's charge: waypoint order and
// wrap, the smooth turn, the one-time flight bonus, a run-away point that moves,
// the lion king's reach, and game time standing still while paused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/guidance/LionKingAnimationsOnly.h"
#include "game/guidance/PlayerMovementController.h"
#include "game/missions/HideTheCub.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

constexpr float kDt = TestWorld::kDelta;

// Degrees between the animal's forward and +Z, about the vertical.
float Yaw(const Object& o) {
  const glm::vec3 f = o.Forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

class PatrolChaseTest : public ::testing::Test {
 protected:
  PatrolChaseTest() { mission = &t.world.CreateObject("Mission").AddComponent<HideTheCub>(); }
  ~PatrolChaseTest() override { HideTheCub::Instance = nullptr; }

  Object& Point(const glm::vec3& at) {
    Object& p = t.world.CreateObject("Point" + std::to_string(points++));
    p.SetPosition(at);
    return p;
  }
  // A hyena at the origin, facing +Z, patrolling `waypoints`.
  PlayerMovementController& MakeHyena(const std::vector<glm::vec3>& waypoints, glm::vec3 runAway = {0, 0, -10}) {
    Object& o = t.world.CreateObject("Hyena");
    o.SetActive(false);
    hyenaAnimator = &o.AddComponent<Animator>();
    PlayerMovementController& h = o.AddComponent<PlayerMovementController>();
    for (const glm::vec3& w : waypoints) h.HyenaWayPoint.emplace_back(&Point(w));
    h.RunAway = &Point(runAway);
    o.SetActive(true);
    return h;
  }
  LionKingAnimationsOnly& MakeLionKing(Object& hyena, glm::vec3 at) {
    Object& o = t.world.CreateObject("LionKing");
    o.SetPosition(at);
    o.SetActive(false);
    lionAnimator = &o.AddComponent<Animator>();
    LionKingAnimationsOnly& k = o.AddComponent<LionKingAnimationsOnly>();
    k.Hyena = &hyena;
    o.SetActive(true);
    return k;
  }
  // The waypoints the hyena reached (a leg ends within 0.1 of its point), in order, over `seconds`.
  std::vector<int> Visits(const PlayerMovementController& h, float seconds) {
    std::vector<int> visits;
    for (int f = 0; f < static_cast<int>(seconds / kDt); ++f) {
      t.Step();
      for (std::size_t i = 0; i < h.HyenaWayPoint.size(); ++i)
        if (glm::distance(h.GetObject().Position(), h.HyenaWayPoint[i]->Position()) <= 0.1f + 1e-4f &&
            (visits.empty() || visits.back() != static_cast<int>(i)))
          visits.push_back(static_cast<int>(i));
    }
    return visits;
  }

  TestWorld t;
  HideTheCub* mission = nullptr;
  Animator* hyenaAnimator = nullptr;
  Animator* lionAnimator = nullptr;
  int points = 0;
};

TEST_F(PatrolChaseTest, TheHyenaPatrolsItsWaypointsInOrderAndStartsOverFromTheFirst) {
  struct Case {
    std::string name;
    std::vector<glm::vec3> waypoints;
    float seconds;
    std::vector<int> visits;
  } cases[] = {
      // Legs of 2 m at 2 m/s: one second each.
      {"a square", {{0, 0, 2}, {2, 0, 2}, {2, 0, 4}, {0, 0, 4}}, 6.2f, {0, 1, 2, 3, 0, 1}},
      // The first leg ends on its first frame; the walker is not stuck there.
      {"the first point under its feet", {{0, 0, 0}, {0, 0, 2}}, 2.5f, {0, 1, 0}},
      {"a single point", {{0, 0, 1}}, 3, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerMovementController& h = MakeHyena(c.waypoints);
    EXPECT_EQ(Visits(h, c.seconds), c.visits);
    EXPECT_TRUE(hyenaAnimator->IsState("Walk"));
    EXPECT_EQ(h.speed, 2);
    t.world.Destroy(&h.GetObject());
    t.Step();
  }
}

TEST_F(PatrolChaseTest, ItTurnsTowardsItsPointByRotationSpeedTimesFrameTime) {
  PlayerMovementController& h = MakeHyena({{20, 0, 0}});
  t.Step();
  EXPECT_NEAR(Yaw(h.GetObject()), 90 * 5 * kDt, 0.05f);  // the slerp's share of the 90° turn
  t.StepSeconds(2);
  EXPECT_NEAR(Yaw(h.GetObject()), 90, 0.5f);

  // Paused: the patrol goes on frame by frame, but nothing moves or turns.
  h.GetObject().SetRotation(glm::quat(1, 0, 0, 0));
  const glm::vec3 at = h.GetObject().Position();
  t.world.time.SetTimeScale(0);
  t.Step(30);
  EXPECT_EQ(h.GetObject().Position(), at);
  EXPECT_EQ(Yaw(h.GetObject()), 0);
}

TEST_F(PatrolChaseTest, APointAboveItPitchesTheAnimalUp) {
  PlayerMovementController& h = MakeHyena({{0, 10, 0.001f}});
  t.StepSeconds(1);
  EXPECT_GT(h.GetObject().Forward().y, 0.9f);
  for (float v : {h.GetObject().Rotation().w, h.GetObject().Rotation().x}) EXPECT_FALSE(std::isnan(v));
}

TEST_F(PatrolChaseTest, AfterTheCallItRunsOffOnceFasterToARunAwayPointThatMayMove) {
  PlayerMovementController& h = MakeHyena({{0, 0, 20}}, {-20, 0, 0});
  t.StepSeconds(1);
  const glm::vec3 before = h.GetObject().Position();
  mission->LionKingCall();
  t.Step();
  // That very frame: running, boosted and headed for the run-away point.
  EXPECT_TRUE(hyenaAnimator->IsState("Run"));
  EXPECT_FLOAT_EQ(h.speed, 4.5f);
  EXPECT_NEAR(glm::distance(h.GetObject().Position(), before), 4.5f * kDt, 1e-4f);
  EXPECT_LT(h.GetObject().Position().x, before.x);
  mission->LionKingCall();  // a second call gives no second bonus
  t.Step(10);
  EXPECT_FLOAT_EQ(h.speed, 4.5f);
  EXPECT_FALSE(h.IsRunBonusPending());

  // The point moves on; the hyena follows it there and stays.
  h.RunAway->SetPosition({-6, 0, 12});
  t.StepSeconds(4);
  EXPECT_NEAR(glm::distance(h.GetObject().Position(), glm::vec3(-6, 0, 12)), 0, 0.1f);
  const glm::vec3 settled = h.GetObject().Position();
  t.StepSeconds(1);
  EXPECT_EQ(h.GetObject().Position(), settled);
  EXPECT_TRUE(hyenaAnimator->IsState("Walk"));  // each pass there ends with "Walk"
}

TEST_F(PatrolChaseTest, TheLionKingSitsUntilCalledThenRunsAtTheHyenaAndStopsWithinReach) {
  Object& hyena = t.world.CreateObject("Prey");
  hyena.SetPosition({0, 0, 5});
  LionKingAnimationsOnly& k = MakeLionKing(hyena, {0, 0, 0});
  t.StepSeconds(2);
  EXPECT_TRUE(lionAnimator->IsState("Sit"));
  EXPECT_EQ(k.GetObject().Position(), glm::vec3(0));

  mission->LionKingCall();
  t.Step();
  EXPECT_TRUE(lionAnimator->IsState("Run"));
  t.StepSeconds(3);
  // It stops at the first step that ends within 0.3 (2 m/s: 1/30 m a frame).
  const float gap = glm::distance(k.GetObject().Position(), hyena.Position());
  EXPECT_LE(gap, 0.3f);
  EXPECT_GT(gap, 0.3f - 2 * kDt - 1e-4f);
  EXPECT_TRUE(lionAnimator->IsState("Run"));
  const glm::vec3 stopped = k.GetObject().Position();
  t.Step(20);
  EXPECT_EQ(k.GetObject().Position(), stopped);

  // The hyena moves off: the lion king runs again.
  hyena.SetPosition({0, 0, 8});
  t.StepSeconds(0.5f);
  EXPECT_GT(k.GetObject().Position().z, stopped.z + 0.9f);
}

}  // namespace
}  // namespace jp::test
