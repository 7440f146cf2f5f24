// The guide path's drawing loop in a small world: what it copies from the
// navigation query, when it shows and hides the line, where it takes its start
// marker from, and how long the loop lives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/animal/AnimalController.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/LineRenderer.h"
#include "game/guidance/PathDrawScript.h"
#include "game/guidance/PlayerController.h"
#include "game/play/GameManager.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::SizeIs;

constexpr glm::vec3 kUp{0, 1, 0};
constexpr float kLift = 0.01f;  // the default height offset

// Answers every path query with what the test sets, and counts the queries.
class ScriptedNavigation : public Navigation {
 public:
  PathStatus CalculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& out) const override {
    ++queries;
    lastFrom = from;
    lastTo = to;
    out.clear();
    if (status != PathStatus::None) out = corners;
    return status;
  }
  bool SamplePosition(const glm::vec3&, glm::vec3&) const override { return false; }

  PathStatus status = PathStatus::Complete;
  std::vector<glm::vec3> corners{{0, 0, 1}, {2, 0, 10}, {0, 0, 20}};
  mutable int queries = 0;
  mutable glm::vec3 lastFrom{}, lastTo{};
};

// Starts routines the way the level controller does: as a routine of its own.
class Caller : public Component {};

// A level controller that reads no level (its object stays off, so it is never
// created), a player's animal with its start marker, and a target whose first
// child carries the line, switched off as the level ships it.
struct PathWorld {
  PathWorld() {
    Object& gmObject = t.world.CreateObject("GameManager");
    gmObject.SetActive(false);
    gm = &gmObject.AddComponent<GameManager>();
    GameManager::Instance = gm;
    gm->IsPathEnable = true;
    caller = &t.world.CreateObject("Caller").AddComponent<Caller>();
    player = &Spawn("Lion", {0, 0, 0});
    target = &t.world.CreateObject("Goal");
    target->SetPosition({0, 0, 20});
    Object& lineObject = t.world.CreateObject("Path", target);
    lineObject.SetActive(false);
    line = &lineObject.AddComponent<LineRenderer>();
    path = &target->AddComponent<PathDrawScript>();
    t.world.SetService<Navigation>(&nav);
  }

  // A player's animal facing +Z with its marker 0.9 m ahead; it becomes the active player.
  AnimalController& Spawn(const std::string& name, glm::vec3 position, bool withMarker = true) {
    Object& o = t.world.CreateObject(name);
    o.SetPosition(position);
    AnimalController& animal = o.AddComponent<AnimalController>();
    PlayerController& controller = o.AddComponent<PlayerController>();
    if (withMarker) {
      Object& marker = t.world.CreateObject("PathStart", &o);
      marker.SetLocalPosition({0, 0.1f, 0.9f});
      controller.PathDirectionStartPos = &marker;
    }
    gm->ActivePlayer = &animal;
    return animal;
  }
  glm::vec3 Marker() const { return player->GetObject().Child(0)->Position(); }
  void StartPath(float delay = 0) { caller->StartRoutine(path->Initialize(delay)); }
  bool LineOn() const { return line->GetObject().ActiveSelf(); }
  std::vector<glm::vec3> Lifted(std::vector<glm::vec3> points) const {
    for (glm::vec3& p : points) p += kLift * kUp;
    return points;
  }

  TestWorld t;
  ScriptedNavigation nav;
  GameManager* gm = nullptr;
  Caller* caller = nullptr;
  AnimalController* player = nullptr;
  Object* target = nullptr;
  LineRenderer* line = nullptr;
  PathDrawScript* path = nullptr;
};

// --- the line and the real navigation mesh ---

TEST(PathDrawScript, LineRunsAlongTheMeshFromTheMarkerToTheTargetRoundAnObstacleAndFollowsThePlayer) {
  PathWorld w;
  NavGeometry level;
  level.AddBox({0, -0.5f, 10}, {20, 0.5f, 20}, glm::quat(1, 0, 0, 0), NavArea::Walkable);
  level.AddBox({0, 1, 10}, {3, 1, 1}, glm::quat(1, 0, 0, 0), NavArea::Obstacle);  // a wall across the way
  NavMesh mesh;
  std::string error;
  ASSERT_TRUE(mesh.Build(level, NavMeshSettings{}, error)) << error;
  w.t.world.SetService<Navigation>(&mesh);

  w.StartPath();
  w.t.Step();
  ASSERT_TRUE(w.LineOn());
  std::vector<glm::vec3> corners;
  ASSERT_EQ(mesh.CalculatePath(w.Marker(), w.target->Position(), corners), PathStatus::Complete);
  EXPECT_THAT(w.line->Positions(), ElementsAreArray(w.Lifted(corners)));
  ASSERT_THAT(w.line->Positions(), SizeIs(testing::Ge(3u))) << "the line bends round the wall";
  for (int i = 1; i < w.line->PositionCount(); ++i)
    for (float f = 0; f <= 1; f += 0.02f) {
      const glm::vec3 p = glm::mix(w.line->GetPosition(i - 1), w.line->GetPosition(i), f);
      ASSERT_FALSE(std::abs(p.x) < 3 && std::abs(p.z - 10) < 1) << "through the wall at " << p.x << ", " << p.z;
    }
  const glm::vec3 front = w.line->GetPosition(0), back = w.line->GetPosition(w.line->PositionCount() - 1);
  EXPECT_NEAR(front.x, w.Marker().x, 1e-3f);
  EXPECT_NEAR(front.z, w.Marker().z, 1e-3f);
  EXPECT_NEAR(back.x, 0, 1e-3f);
  EXPECT_NEAR(back.z, 20, 1e-3f);

  // The player walks past the wall's end: the straight way is clear, and the line follows at once.
  w.player->GetObject().SetPosition({8, 0, 12});
  w.t.Step();
  ASSERT_EQ(mesh.CalculatePath(w.Marker(), w.target->Position(), corners), PathStatus::Complete);
  EXPECT_THAT(w.line->Positions(), ElementsAreArray(w.Lifted(corners)));
  EXPECT_THAT(w.line->Positions(), SizeIs(2u));
  EXPECT_NEAR(w.line->GetPosition(0).x, 8, 1e-3f);
}

// --- what the query reports ---

TEST(PathDrawScript, TheQueryResultDecidesThePointsAndWhetherTheLineFollowsTheSwitch) {
  const std::vector<glm::vec3> before{{9, 9, 9}, {8, 8, 8}};
  const std::vector<glm::vec3> shortOfTarget{{0, 0, 1}, {3, 0, 6}};
  struct Case {
    const char* name;
    PathStatus status;
    bool pathEnable;
    bool lineOnBefore;
    bool newPoints;  // else the points from before stay
    bool lineOnAfter;
  };
  const Case cases[] = {
      {"complete, path on: drawn and shown", PathStatus::Complete, true, false, true, true},
      {"partial, path on: drawn to where it ends", PathStatus::Partial, true, false, true, true},
      {"complete, path off: drawn and hidden", PathStatus::Complete, false, true, true, false},
      {"partial, path off: hidden", PathStatus::Partial, false, true, true, false},
      {"none, path on: stays as it was, hidden", PathStatus::None, true, false, false, false},
      {"none, path off: stays as it was, shown", PathStatus::None, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PathWorld w;
    w.nav.status = c.status;
    if (c.status == PathStatus::Partial) w.nav.corners = shortOfTarget;
    w.line->SetPositions(before);
    w.line->GetObject().SetActive(c.lineOnBefore);
    w.gm->IsPathEnable = c.pathEnable;

    w.StartPath();
    w.t.Step(3);
    EXPECT_EQ(w.nav.queries, 3) << "one query a frame, found or not";
    EXPECT_EQ(w.nav.lastFrom, w.Marker());
    EXPECT_EQ(w.nav.lastTo, w.target->Position());
    EXPECT_THAT(w.line->Positions(), ElementsAreArray(c.newPoints ? w.Lifted(w.nav.corners) : before));
    EXPECT_EQ(w.LineOn(), c.lineOnAfter);
  }
}

TEST(PathDrawScript, SwitchingThePathOffHidesTheLineOnTheNextFoundPathOnly) {
  PathWorld w;
  w.StartPath();
  w.t.Step();
  ASSERT_TRUE(w.LineOn());

  w.gm->IsPathEnable = false;
  w.nav.status = PathStatus::None;  // out of reach at that moment
  w.t.Step(5);
  EXPECT_TRUE(w.LineOn()) << "no path found: the line stays as it was";
  w.nav.status = PathStatus::Complete;
  w.t.Step();
  EXPECT_FALSE(w.LineOn());
  const int queries = w.nav.queries;
  w.t.Step(2);
  EXPECT_EQ(w.nav.queries, queries + 2) << "the hidden line is still recomputed";
  w.gm->IsPathEnable = true;
  w.t.Step();
  EXPECT_TRUE(w.LineOn());
}

TEST(PathDrawScript, AHeightOffsetFromTheSceneLiftsEveryPoint) {
  PathWorld w;
  w.path->PathHeightOffset = 0.25f;
  w.StartPath();
  w.t.Step();
  ASSERT_THAT(w.line->Positions(), SizeIs(w.nav.corners.size()));
  for (std::size_t i = 0; i < w.nav.corners.size(); ++i)
    EXPECT_EQ(w.line->Positions()[i], w.nav.corners[i] + glm::vec3(0, 0.25f, 0)) << i;
}

// --- the start marker ---

TEST(PathDrawScript, AReplacedCharacterHandsTheLineToItsOwnMarkerOnTheNextFrame) {
  PathWorld w;
  w.StartPath();
  w.t.Step();
  ASSERT_EQ(w.nav.lastFrom, w.Marker());

  // As the level controller does it: the new animal takes the old one's place, the old one is destroyed.
  Object& old = w.player->GetObject();
  w.player = &w.Spawn("Cub", {5, 0, 3});
  w.t.world.Destroy(&old);
  w.t.Step();  // the old animal goes at the end of this frame
  w.t.Step();
  EXPECT_EQ(w.nav.lastFrom, w.Marker());
  EXPECT_EQ(w.path->PathDirectionStartPos.Get(), w.player->GetObject().Child(0));
}

TEST(PathDrawScript, WithoutAnActivePlayerTheLoopWaitsAndThenTakesTheNewMarker) {
  PathWorld w;
  w.StartPath();
  w.t.Step();
  Object& old = w.player->GetObject();
  w.gm->ActivePlayer = nullptr;
  w.t.world.Destroy(&old);
  w.t.Step();
  const int queries = w.nav.queries;
  const std::vector<glm::vec3> drawn = w.line->Positions();
  w.t.Step(5);
  EXPECT_EQ(w.nav.queries, queries) << "no start marker, no query";
  EXPECT_THAT(w.line->Positions(), ElementsAreArray(drawn));

  w.player = &w.Spawn("Lioness", {-4, 0, 2});
  w.t.Step();
  EXPECT_EQ(w.nav.queries, queries + 1);
  EXPECT_EQ(w.nav.lastFrom, w.Marker());
}

TEST(PathDrawScript, InitializeStartsNoLoopWithoutAPlayerOrItsController) {
  struct Case {
    const char* name;
    bool activePlayer;
    bool playerController;
  };
  for (const Case& c : {Case{"no active player", false, true}, Case{"no PlayerController on the animal", true, false}}) {
    SCOPED_TRACE(c.name);
    PathWorld w;
    if (!c.activePlayer) w.gm->ActivePlayer = nullptr;
    if (!c.playerController) w.t.world.Destroy(w.player->GetObject().GetComponent<PlayerController>());
    w.t.Step();
    w.StartPath();
    w.t.Step(3);
    w.Spawn("Cub", {1, 0, 1});  // a player appearing later draws nothing: no loop runs
    w.t.Step(3);
    EXPECT_EQ(w.nav.queries, 0);
    EXPECT_FALSE(w.LineOn());
    EXPECT_FALSE(w.path->PathDirectionStartPos);
  }
}

TEST(PathDrawScript, ACharacterWithoutItsOwnMarkerStartsThePathAtItsFeet) {
  PathWorld w;
  w.player = &w.Spawn("Cub", {2, 0, 4}, /*withMarker=*/false);
  w.StartPath();
  w.t.Step();
  EXPECT_EQ(w.nav.lastFrom, glm::vec3(2, 0, 4));
}

// --- the loop's life ---

TEST(PathDrawScript, InitializeWaitsItsDelayInGameTimeAndARepeatedOneKeepsTheOneLoop) {
  PathWorld w;
  w.StartPath(0.5f);
  w.t.world.time.SetTimeScale(0);
  w.t.StepSeconds(1);
  EXPECT_EQ(w.nav.queries, 0) << "the wait stands still while the game is paused";
  w.t.world.time.SetTimeScale(1);
  w.t.StepSeconds(0.45f);
  EXPECT_EQ(w.nav.queries, 0);
  w.t.StepSeconds(0.1f);
  EXPECT_GT(w.nav.queries, 0);

  // The path switched off and on again while the same target stays: still one query a frame.
  w.StartPath();
  w.StartPath();
  w.t.Step();
  const int queries = w.nav.queries;
  w.t.Step(4);
  EXPECT_EQ(w.nav.queries, queries + 4);
}

TEST(PathDrawScript, TheLoopEndsWithItsObjectAndOnlyANewInitializeStartsItAgain) {
  PathWorld w;
  w.StartPath();
  w.t.Step();
  w.target->SetActive(false);
  w.t.Step();
  const int queries = w.nav.queries;
  w.target->SetActive(true);
  w.t.Step(3);
  EXPECT_EQ(w.nav.queries, queries) << "switching on again does not restart the loop";
  EXPECT_EQ(w.path->Line(), w.line) << "but takes the line again";

  w.StartPath();
  w.t.Step(3);
  EXPECT_EQ(w.nav.queries, queries + 3);
}

TEST(PathDrawScript, ATargetDestroyedWhileInitializeWaitsStartsNothing) {
  PathWorld w;
  w.StartPath(0.2f);
  w.t.Step();
  w.t.world.Destroy(w.target);
  w.t.StepSeconds(0.5f);
  EXPECT_EQ(w.nav.queries, 0);
}

TEST(PathDrawScript, ATargetWithoutALineWarnsOnceAndDrawsNothing) {
  PathWorld w;
  Object& bare = w.t.world.CreateObject("Bare");
  PathDrawScript& path = bare.AddComponent<PathDrawScript>();
  w.caller->StartRoutine(path.Initialize(0));
  w.t.Step(3);
  const std::string warning = "object Bare, field lineRenderer: the reference is not set; step skipped";
  int seen = 0;
  for (const std::string& line : w.t.LogTexts()) seen += line == warning;
  EXPECT_EQ(seen, 1);
}

}  // namespace
}  // namespace jp::test
