// The guide path in the first level, switched through the HUD's path buttons:
// it runs on the ground from the animal's marker to the goal, round thorns and
// rocks, hides and shows with the buttons, follows a replaced animal, and keeps
// following while the game is paused, when only its stripes stand still.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "engine/animal/AnimalController.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "game/guidance/PlayerController.h"
#include "game/play/GameManager.h"
#include "game/progress/PlayerPrefsManager.h"
#include "tests/play/GameSceneFixture.h"

namespace jp::test {
namespace {

const std::string kLine = "Clearing/Goal/Path";
constexpr glm::vec2 kGoal{0, 43};  // where the goal zone stands on the ground

class GuidePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g.store->SetInt(PlayerPrefsManager::kTutorialCompleted, 1);
    g.Start();
    ASSERT_TRUE(g.Tap("LevelDescriptionPlay"));
    line = g.Find(kLine)->GetComponent<LineRenderer>();
    ASSERT_TRUE(line);
  }
  Object& Animal() { return g.Gm().ActivePlayer->GetObject(); }
  glm::vec3 Marker() { return Animal().GetComponent<PlayerController>()->PathDirectionStartPos->Position(); }
  // Turns the path on and waits the command's 0.1 s and the frame the drawing starts in.
  void PathOn() {
    ASSERT_TRUE(g.Tap("PathOn"));
    g.StepSeconds(0.1f);
    g.Step();
  }
  glm::vec2 Ground(const glm::vec3& p) const { return {p.x, p.z}; }

  GameScene g;
  LineRenderer* line = nullptr;
};

TEST_F(GuidePathTest, PathOnLaysTheLineOnTheGroundFromTheAnimalToTheGoal) {
  ASSERT_FALSE(g.IsOn(kLine)) << "the level ships the line switched off";
  ASSERT_TRUE(g.Tap("PathOn"));
  g.Step(5);
  EXPECT_FALSE(g.IsOn(kLine)) << "the command waits 0.1 s first";
  g.Step(2);
  ASSERT_TRUE(g.IsOn(kLine));

  ASSERT_GE(line->PositionCount(), 2);
  EXPECT_LT(glm::distance(Ground(line->GetPosition(0)), Ground(Marker())), 0.05f);
  EXPECT_LT(glm::distance(Ground(line->GetPosition(line->PositionCount() - 1)), kGoal), 0.05f);
  for (const glm::vec3& p : line->Positions()) {
    EXPECT_GE(p.y, 0.01f) << "above the flat ground of the clearing";
    EXPECT_LT(p.y, 0.05f) << "on it, not floating";
  }
}

// The line's ground footprint stays out of the obstacle's collider (a box, or a
// round footprint for a sphere), checked every 5 cm along each segment.
::testing::AssertionResult KeepsOutOf(const LineRenderer& line, const Object& obstacle) {
  const glm::vec3 centre = obstacle.Position();
  const auto* box = obstacle.GetComponent<BoxCollider>();
  const auto* sphere = obstacle.GetComponent<SphereCollider>();
  for (int i = 1; i < line.PositionCount(); ++i) {
    const glm::vec3 a = line.GetPosition(i - 1), b = line.GetPosition(i);
    const int steps = static_cast<int>(glm::distance(a, b) / 0.05f) + 1;
    for (int s = 0; s <= steps; ++s) {
      const glm::vec3 p = glm::mix(a, b, static_cast<float>(s) / static_cast<float>(steps));
      const glm::vec3 d = p - (centre + (box ? box->center : sphere->center));
      const bool inside = box ? std::abs(d.x) < box->size.x / 2 && std::abs(d.z) < box->size.z / 2
                              : glm::length(glm::vec2(d.x, d.z)) < sphere->radius;
      if (inside) return ::testing::AssertionFailure() << "through " << obstacle.name << " at " << p.x << ", " << p.z;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(GuidePathTest, TheLineBendsRoundThornsAndRocksInTheWay) {
  struct Case {
    const char* obstacle;
    glm::vec3 animal;  // facing north: its marker is 0.9 m further north
  };
  const Case cases[] = {
      {"Clearing/ThornBush2", {3, 0, 12.5f}},  // a thorn bush, a trigger zone the animal could walk into
      {"Clearing/Rock3", {10, 0, 33}},          // a rock on the straight way to the goal
  };
  PathOn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.obstacle);
    Animal().SetPosition(c.animal);
    g.Step();
    const Object* obstacle = g.Find(c.obstacle);
    ASSERT_TRUE(obstacle);
    EXPECT_GE(line->PositionCount(), 3);
    EXPECT_LT(glm::distance(Ground(line->GetPosition(0)), Ground(Marker())), 0.05f);
    EXPECT_TRUE(KeepsOutOf(*line, *obstacle));
  }
}

TEST_F(GuidePathTest, PathOffHidesTheLineWhileItKeepsFollowingAndPathOnShowsItAgain) {
  PathOn();
  ASSERT_TRUE(g.IsOn(kLine));
  ASSERT_TRUE(g.Tap("PathOff"));
  EXPECT_FALSE(g.IsOn(kLine));
  EXPECT_FALSE(g.Gm().IsPathEnable);

  Animal().SetPosition({-8, 0, 20});
  g.Step();
  EXPECT_LT(glm::distance(Ground(line->GetPosition(0)), Ground(Marker())), 0.05f) << "still drawn while hidden";
  EXPECT_FALSE(g.IsOn(kLine));

  PathOn();
  EXPECT_TRUE(g.IsOn(kLine));
}

TEST_F(GuidePathTest, AReplacedAnimalTakesOverTheLineOnTheNextFrame) {
  PathOn();
  Animal().SetPosition({-5, 0, 8});
  g.Step();
  g.Gm().SpawnPlayer(2);  // the cub, in the lion's place; the lion goes at the end of the frame
  g.Step(2);
  ASSERT_EQ(Animal().name, "Cub");
  EXPECT_LT(glm::distance(Ground(line->GetPosition(0)), Ground(Marker())), 0.05f);
  EXPECT_TRUE(g.IsOn(kLine));
}

TEST_F(GuidePathTest, WhilePausedTheLineFollowsAndTheStripesStandStill) {
  PathOn();
  g.Step(10);
  const float flowing = line->material.GetTextureOffset("_MainTex").x;
  g.Step();
  EXPECT_LT(line->material.GetTextureOffset("_MainTex").x, flowing) << "the stripes flow towards the goal";

  ASSERT_TRUE(g.Tap("GamePause"));
  const float paused = line->material.GetTextureOffset("_MainTex").x;
  Animal().SetPosition({6, 0, 22});
  g.Step(10);
  EXPECT_LT(glm::distance(Ground(line->GetPosition(0)), Ground(Marker())), 0.05f);
  EXPECT_EQ(line->material.GetTextureOffset("_MainTex").x, paused);
}

}  // namespace
}  // namespace jp::test
