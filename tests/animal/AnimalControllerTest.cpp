// The animal controller on real physics: ground, slopes, walls and falls;
// the attack collider's timing; health; the start state; camera-relative moves.
#include <cmath>

#include "engine/animal/PlayerAnimalActions.h"
#include "engine/render/Camera.h"
#include "tests/animal/AnimalFixture.h"

namespace jp::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs animal controllers against real physics and checks where the animals end up, which animator
// state they show and which events fire. Most tests follow one pattern: build the scenery, add an
// animal through the fixture, give it a move or an action, step the world and measure. Actions
// such as Attack, Jump and Damage are expected to take effect in the call itself, while movement
// needs steps. Settings that must be there from the start go through the setup callback, which
// runs before the animal is attached to the world.
TEST(CameraRelativeMoveTest, StickTurnsWithTheCamera) {
  struct Case {
    glm::vec2 input;
    float yaw;
    glm::vec3 expected;
  };
  // Yaw is in degrees, 0 along +Z and 90 along +X. The stick (3, 4) has length 5 and becomes (0.6,
  // 0.8). A push of 0.3 to the right at yaw 45 gives 0.3 * cos 45 = 0.2121 along X and the same
  // amount against Z.
  const Case cases[] = {
      {{0, 1}, 0, {0, 0, 1}},     // forward along +Z
      {{1, 0}, 0, {1, 0, 0}},     // right along +X
      {{0, 1}, 90, {1, 0, 0}},    // camera looking along +X: forward is +X
      {{1, 0}, 90, {0, 0, -1}},   // ... and right is -Z
      {{0, -1}, 180, {0, 0, 1}},  // back, seen from a camera looking along -Z
      {{-1, 0}, -90, {0, 0, -1}},
      {{3, 4}, 0, {0.6f, 0, 0.8f}},       // a stick beyond full is clamped to length 1
      {{0.3f, 0}, 45, {0.2121f, 0, -0.2121f}},  // a half-pushed stick keeps its length
  };
  for (const Case& c : cases) {
    const glm::vec3 got = CameraRelativeMove(c.input, c.yaw);
    EXPECT_NEAR(got.x, c.expected.x, 1e-3f) << c.input.x << "," << c.input.y << " at yaw " << c.yaw;
    // The move stays level whatever the stick does; height is left to the ground and to gravity.
    EXPECT_NEAR(got.y, 0, 1e-6f);
    EXPECT_NEAR(got.z, c.expected.z, 1e-3f) << c.input.x << "," << c.input.y << " at yaw " << c.yaw;
  }
  // The downward part of the direction must not affect the yaw.
  EXPECT_NEAR(YawOf({1, -0.5f, 0}), 90, 1e-4f);
}

class AnimalControllerTest : public ::testing::Test {
 protected:
  AnimalWorld w;
};

TEST_F(AnimalControllerTest, MovesRelativeToTheActiveCameraYaw) {
  w.Ground();
  Object& cam = w.t.world.CreateObject("Camera");
  cam.AddComponent<Camera>();
  // Only the yaw of 90 may count: if the 20 degree pitch leaked into the move, the animal would be
  // driven into the ground or slowed.
  cam.SetEulerAngles({20, 90, 0});  // pitched down, looking along +X
  AnimalController& lion = w.Animal({0, 0, 0});
  lion.SetMove({0, 1});
  w.t.StepSeconds(1);
  const glm::vec3 p = lion.GetObject().Position();
  EXPECT_GT(p.x, 1.0f);
  EXPECT_NEAR(p.z, 0, 0.02f);
  // 0.99 allows about 8 degrees between the animal's facing and +X.
  EXPECT_GT(lion.GetObject().Forward().x, 0.99f);  // turned to face where it goes
}

TEST_F(AnimalControllerTest, StaysOnFlatGroundAndLandsWhenDroppedFromAnyHeight) {
  w.Ground();
  // A thin floor high up: a fast fall onto it must not pass through.
  w.Box("Shelf", {20, 9.95f, 0}, {4, 0.1f, 4});
  AnimalController& walker = w.Animal({0, 0, 0});
  AnimalController& dropped = w.Animal({5, 3, 0});
  AnimalController& falling = w.Animal({20, 60, 0});
  walker.SetMove({0, 1});
  walker.run = true;
  w.t.StepSeconds(3);
  EXPECT_NEAR(walker.GetObject().Position().y, 0, 0.01f);
  // 12 m in 3 s is an average of 4 m/s, start-up included.
  EXPECT_GT(walker.GetObject().Position().z, 12);
  EXPECT_TRUE(walker.IsGrounded());
  EXPECT_NEAR(dropped.GetObject().Position().y, 0, 0.01f);
  EXPECT_TRUE(dropped.IsGrounded());
  // The shelf's top is at 9.95 + 0.1 / 2 = 10. The ground lies below it as well, so an animal that
  // passed through would come to rest at 0 instead.
  EXPECT_NEAR(falling.GetObject().Position().y, 10, 0.02f);
  EXPECT_TRUE(falling.IsGrounded());
}

// The steepness of the ramp and whether the animal is expected to get up it.
struct SlopeCase {
  float degrees;
  bool climbs;
};

// Makes a failing case print its angle and not the bytes of the struct.
void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.degrees << " degrees"; }

class SlopeTest : public AnimalControllerTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(SlopeTest, ClimbsGentleSlopesAndIsStoppedBySteepOnes) {
  const SlopeCase c = GetParam();
  w.Ground();
  w.Ramp(c.degrees, 2);
  AnimalController& lion = w.Animal({0, 0, 0});
  lion.SetMove({0, 1});
  w.t.StepSeconds(3);
  const glm::vec3 p = lion.GetObject().Position();
  if (c.climbs) {
    // Makes sure that the animal is well onto the ramp, which starts at z = 2, before its height
    // is compared with the surface. On 25 degrees at z = 5 that surface is at 3 * 0.466 = 1.4.
    ASSERT_GT(p.z, 4);
    // Feet on the ramp's surface where the animal stands.
    EXPECT_NEAR(p.y, (p.z - 2) * std::tan(glm::radians(c.degrees)), 0.05f);
    EXPECT_TRUE(lion.IsGrounded());
    // The body lies along the slope, nose up.
    EXPECT_NEAR(lion.GetObject().GetComponent<Animator>()->groundTilt.x, -c.degrees, 1.0f);
  } else {
    // The animal may touch the foot of the ramp but not gain height on it: 0.3 m in, a 50 degree
    // slope is already 0.3 * 1.19 = 0.36 high.
    EXPECT_LT(p.z, 2.3f);
    EXPECT_LT(p.y, 0.35f);
  }
}

// The cases pin the climbing limit to somewhere between 38 and 50 degrees, with room to tune it.
INSTANTIATE_TEST_SUITE_P(Slopes, SlopeTest,
                         ::testing::Values(SlopeCase{10, true}, SlopeCase{25, true}, SlopeCase{38, true},
                                           SlopeCase{50, false}, SlopeCase{70, false}),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param.degrees)) + "deg"; });

TEST_F(AnimalControllerTest, WallsBlockAndTheAnimalSlidesAlongThem) {
  w.Ground();
  w.Box("Wall", {0, 1.5f, 3}, {20, 3, 0.5f});
  AnimalController& straight = w.Animal({-4, 0, 0});
  AnimalController& slanted = w.Animal({4, 0, 0});
  straight.SetMove({0, 1});
  straight.run = true;
  // Length 0.99, so close to a full push; half of the motion points into the wall and half along
  // it.
  slanted.SetMove({0.7f, 0.7f});
  float slantedXAtWall = 0;
  // Checked on every frame, because a look at the end alone would miss an animal that entered the
  // wall and was pushed out again.
  for (int i = 0; i < 240; ++i) {
    w.t.Step();
    // Never inside the wall, on any frame.
    ASSERT_LT(straight.GetObject().Position().z, 3 - 0.25f - 0.4f + 0.02f) << "frame " << i;
    // The wall's near face is at 3 - 0.25 = 2.75, and the capsule radius of 0.4 stops the centre
    // at 2.35. The remaining 0.02 is contact tolerance.
    ASSERT_LT(slanted.GetObject().Position().z, 3 - 0.25f - 0.4f + 0.02f) << "frame " << i;
    // Taken half-way through the run, so that the check below sees motion along the wall and not
    // just the approach to it.
    if (i == 120) slantedXAtWall = slanted.GetObject().Position().x;
  }
  EXPECT_GT(straight.GetObject().Position().z, 2.2f);  // it did reach the wall
  EXPECT_GT(slanted.GetObject().Position().x, slantedXAtWall + 1);  // and slid along it
  EXPECT_NEAR(straight.GetObject().Position().y, 0, 0.01f);
}

// An animal pressed into a wall or a rock while it moves along it: at every angle, and
// from a start already touching the surface, it slides and never gets into the collider.
enum class Obstacle { Wall, Rock };

struct PressCase {
  const char* name;
  Obstacle obstacle;
  float yaw;       // degrees, of the obstacle
  float approach;  // degrees between the move and the surface (90: straight into it)
  float gap;       // metres between the capsule and the surface at the start
  bool run;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class PressIntoObstacleTest : public AnimalControllerTest, public ::testing::WithParamInterface<PressCase> {};

constexpr float kWallHalfDepth = 0.25f, kWallHalfLength = 20;
constexpr float kRockRadius = 0.9f, kRockScale = 1.3f, kRockCentreY = 0.18f;

TEST_P(PressIntoObstacleTest, SlidesAlongAndNeverGetsInside) {
  const PressCase c = GetParam();
  w.Ground();
  const glm::quat rot = glm::angleAxis(glm::radians(c.yaw), glm::vec3(0, 1, 0));
  const glm::vec3 centre{3, 0, -2};
  float surface = 0;  // how far the animal's axis must stay from the wall's midplane or the rock's centre
  glm::vec3 startLocal{0};
  if (c.obstacle == Obstacle::Wall) {
    w.Box("Wall", centre + glm::vec3(0, 1.5f, 0), {2 * kWallHalfLength, 3, 2 * kWallHalfDepth}, {0, c.yaw, 0});
    surface = kWallHalfDepth + 0.4f;
    startLocal = {-12, 0, -(surface + c.gap)};
  } else {
    auto rock = std::make_unique<Object>("Rock");
    rock->SetLocalPosition(centre);
    rock->SetLocalEulerAngles({0, c.yaw, 0});
    rock->SetLocalScale(glm::vec3(kRockScale));
    auto& sphere = rock->AddComponent<SphereCollider>();
    sphere.radius = kRockRadius;
    sphere.center = {0, kRockCentreY, 0};
    w.t.world.Attach(std::move(rock));
    surface = kRockRadius * kRockScale + 0.4f;
    // Level with the middle of the capsule that sweeps above the step offset.
    const float dy = 0.7f - kRockCentreY * kRockScale;
    startLocal = {0, 0, -std::sqrt(std::pow(surface + c.gap, 2.0f) - dy * dy)};
  }
  AnimalController& lion = w.Animal(centre + rot * startLocal, [&](AnimalController& a) { a.run = c.run; });
  // Along the wall (local +X) and into it (local +Z) by the approach angle; round the
  // rock, its tangent turned towards the centre by the same angle.
  const float a = glm::radians(c.approach);
  glm::vec3 moveLocal{std::cos(a), 0, std::sin(a)};
  if (c.obstacle == Obstacle::Rock) {
    const glm::vec3 in = -glm::normalize(glm::vec3(startLocal.x, 0, startLocal.z));
    const glm::vec3 along{-in.z, 0, in.x};
    moveLocal = along * std::cos(a) + in * std::sin(a);
  }
  const glm::vec3 move = rot * moveLocal;
  lion.SetMove({move.x, move.z});

  auto toLocal = [&](const glm::vec3& p) { return glm::inverse(rot) * (p - centre); };
  for (int frame = 0; frame < 180; ++frame) {
    w.t.Step();
    const glm::vec3 local = toLocal(lion.GetObject().Position());
    if (c.obstacle == Obstacle::Wall) {
      if (std::abs(local.x) < kWallHalfLength - 0.4f) {
        ASSERT_LT(local.z, -surface + 1e-3f) << "frame " << frame << " at " << local.x << "," << local.z;
      }
    } else {
      // The capsule swept above the step offset is a point at 0.7 m for this animal.
      const glm::vec3 axis{local.x, local.y + 0.7f - kRockCentreY * kRockScale, local.z};
      ASSERT_GT(glm::length(axis), surface - 1e-3f) << "frame " << frame << " at " << local.x << "," << local.z;
    }
  }
  const glm::vec3 end = toLocal(lion.GetObject().Position());
  EXPECT_NEAR(end.y, 0, 0.01f);
  const float speed = c.run ? lion.runSpeed : lion.walkSpeed;
  if (c.obstacle == Obstacle::Wall && c.approach < 89) {
    // It kept going along the wall, at no less than half the speed of its move along it.
    EXPECT_GT(end.x - startLocal.x, 0.5f * std::cos(a) * speed * 3);
    EXPECT_LT(end.z, -surface + 0.05f);  // pressed against it, not bounced off
  }
  if (c.obstacle == Obstacle::Rock && c.approach < 60) {
    EXPECT_GT(glm::length(end - startLocal), surface);  // round the rock, not stuck on it
  }
}

INSTANTIATE_TEST_SUITE_P(
    Angles, PressIntoObstacleTest,
    ::testing::Values(PressCase{"WallHeadOn", Obstacle::Wall, 0, 90, 2, true},
                      PressCase{"Wall45", Obstacle::Wall, 0, 45, 2, true},
                      PressCase{"Wall15Turned37", Obstacle::Wall, 37, 15, 2, true},
                      PressCase{"Wall4Turned135", Obstacle::Wall, 135, 4, 1, true},
                      PressCase{"Wall1Turned200", Obstacle::Wall, 200, 1, 0.2f, true},
                      PressCase{"Wall0p3Walking", Obstacle::Wall, 63, 0.3f, 0.05f, false},
                      PressCase{"TouchingWallHeadOn", Obstacle::Wall, 0, 90, 0.0005f, true},
                      PressCase{"TouchingWall30", Obstacle::Wall, 290, 30, 0.0005f, false},
                      PressCase{"TouchingWall2", Obstacle::Wall, 10, 2, 0.0005f, true},
                      PressCase{"RockHeadOn", Obstacle::Rock, 0, 90, 1, true},
                      PressCase{"Rock20", Obstacle::Rock, 50, 20, 0.3f, true},
                      PressCase{"Rock5Walking", Obstacle::Rock, 0, 5, 0.02f, false},
                      PressCase{"TouchingRock10", Obstacle::Rock, 120, 10, 0.0005f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimalControllerTest, AttackColliderIsOnOnlyWhileTheAttackLasts) {
  w.Ground();
  AnimalController& lion = w.Animal({0, 0, 0}, [](AnimalController& c) { c.attackDuration = 0.4f; });
  Object& zone = *lion.GetObject().Find("AttackZone");
  // The fixture builds the zone switched on, so the controller itself must have turned it off by
  // the end of the first frame.
  w.t.Step();
  EXPECT_FALSE(zone.ActiveSelf());
  lion.Attack();
  EXPECT_TRUE(zone.ActiveSelf());
  EXPECT_TRUE(lion.IsAttacking());
  w.t.StepSeconds(0.2f);
  lion.Attack();  // a second press during the attack does not make it longer
  // 0.2 + 0.18 = 0.38 s is just inside the 0.4 s attack, and the 0.04 s further down takes it to
  // 0.42, just past. Had the second press started the attack again, it would last until 0.6.
  w.t.StepSeconds(0.18f);
  EXPECT_TRUE(zone.ActiveSelf());
  w.t.StepSeconds(0.04f);
  EXPECT_FALSE(zone.ActiveSelf());
  EXPECT_FALSE(lion.IsAttacking());
  // Switching the animal off in mid-attack leaves the collider off.
  lion.Attack();
  lion.GetObject().SetActive(false);
  // ActiveSelf reads the zone's own flag and not its parent's, so this holds only if the
  // controller switched the zone off. Otherwise the attack collider would come back on with the
  // animal.
  EXPECT_FALSE(zone.ActiveSelf());
}

TEST_F(AnimalControllerTest, HealthChangesFireTheNewValueClampedToItsRange) {
  struct Step {
    const char* op;
    float amount;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<float> fired;
    bool dead;
  };
  // Health starts at its maximum of 100. An event is expected only when the clamped value differs
  // from the old one: after 250 damage the value is 0, so the next 10 fire nothing, and neither
  // does healing by 1 at 100.
  const Case cases[] = {
      {"damage", {{"Damage", 30}, {"Damage", 25.5f}}, {70, 44.5f}, false},
      {"overkill stops at 0", {{"Damage", 250}, {"Damage", 10}}, {0}, true},
      {"heal stops at the maximum", {{"Damage", 50}, {"Heal", 500}, {"Heal", 1}}, {50, 100}, false},
      {"set below 0", {{"SetHealth", -5}}, {0}, true},
      {"unchanged value fires nothing", {{"SetHealth", 100}, {"Heal", 5}}, {}, false},
      {"healed back from 0", {{"Damage", 100}, {"Heal", 20}}, {0, 20}, false},
  };
  for (const Case& c : cases) {
    // No ground is needed, as the health calls are made with no step in between and the animal has
    // no time to fall.
    AnimalController& lion = w.Animal({0, 0, 0});
    std::vector<float> fired;
    // The listener refers to this iteration's list, so the animal is destroyed before the list
    // goes out of scope.
    lion.Health().onChanged.AddListener([&](const Argument& a) {
      fired.push_back(std::get<float>(a));
      EXPECT_EQ(lion.Health().value, std::get<float>(a)) << "the stat holds the new value when the event fires";
    });
    for (const Step& s : c.steps) {
      if (std::string(s.op) == "Damage") lion.Damage(s.amount);
      else if (std::string(s.op) == "Heal") lion.Heal(s.amount);
      else lion.SetHealth(s.amount);
    }
    EXPECT_EQ(fired, c.fired) << c.name;
    EXPECT_EQ(lion.IsDead(), c.dead) << c.name;
    // Comparing addresses shows that the lookup by name gives the very same stat and not a copy.
    EXPECT_EQ(lion.GetStat("Health"), &lion.Health());
    w.t.world.Destroy(&lion.GetObject());
    // Gives the world a frame to let go of the animal before the next one takes the same spot.
    w.t.Step();
  }
}

TEST_F(AnimalControllerTest, ADeadAnimalLiesStillAndIgnoresItsControls) {
  w.Ground();
  AnimalController& lion = w.Animal({0, 0, 0});
  Animator& animator = *lion.GetObject().GetComponent<Animator>();
  lion.SetMove({0, 1});
  w.t.StepSeconds(0.5f);
  // The stick is still held forward here, so the position check below also shows that death
  // overrides a move already under way.
  lion.Damage(1000);
  const glm::vec3 at = lion.GetObject().Position();
  lion.Jump();
  lion.Attack();
  w.t.StepSeconds(1);
  EXPECT_EQ(animator.CurrentState(), "Death");
  EXPECT_FALSE(lion.IsAttacking());
  EXPECT_NEAR(glm::length(lion.GetObject().Position() - at), 0, 0.01f);
}

TEST_F(AnimalControllerTest, StartStateIsEnteredAtFirstRunAndHoldsUntilTheAnimalMoves) {
  w.Ground();
  AnimalController& lion = w.Animal({0, 0, 0});
  Animator& animator = *lion.GetObject().GetComponent<Animator>();
  lion.startState = "Sleep";  // as the level sets it right after spawning
  // The animal is already attached, yet the start state waits for the first step. That wait is
  // what leaves the level time to set it after spawning.
  EXPECT_EQ(animator.CurrentState(), "Idle");
  w.t.Step();
  EXPECT_EQ(animator.CurrentState(), "Sleep");
  w.t.StepSeconds(1);
  EXPECT_EQ(animator.CurrentState(), "Sleep");
  lion.SetMove({0, 1});
  w.t.StepSeconds(0.3f);
  EXPECT_EQ(animator.CurrentState(), "Walk");
  lion.SetMove({0, 0});
  w.t.StepSeconds(1);
  // Stopping leads to Idle and not back to Sleep, since the start state is used only once.
  EXPECT_EQ(animator.CurrentState(), "Idle");

  // An unknown start state must leave the animal in Idle and put the name in the log.
  AnimalController& other = w.Animal({3, 0, 0}, [](AnimalController& c) { c.startState = "Snooze"; });
  w.t.Step();
  EXPECT_EQ(other.GetObject().GetComponent<Animator>()->CurrentState(), "Idle");
  EXPECT_THAT(w.t.LogTexts(), ::testing::Contains(::testing::HasSubstr("no state named \"Snooze\"")));
}

TEST_F(AnimalControllerTest, GaitFollowsSpeedAndActionsHandBackToIt) {
  w.Ground();
  AnimalController& lion = w.Animal({0, 0, 0});
  Animator& animator = *lion.GetObject().GetComponent<Animator>();
  lion.SetMove({0, 1});
  w.t.StepSeconds(1);
  EXPECT_EQ(animator.CurrentState(), "Walk");
  lion.SetRun(true);
  w.t.StepSeconds(1);
  EXPECT_EQ(animator.CurrentState(), "Run");
  lion.Jump();
  // Checked without a step: the jump shows on the animator as soon as it is asked for.
  EXPECT_EQ(animator.CurrentState(), "Jump");
  w.t.StepSeconds(0.2f);
  EXPECT_FALSE(lion.IsGrounded());
  EXPECT_GT(lion.GetObject().Position().y, 0.5f);
  w.t.StepSeconds(1);
  EXPECT_TRUE(lion.IsGrounded());
  // The stick and the run flag are still set, so landing goes straight back to Run.
  EXPECT_EQ(animator.CurrentState(), "Run");
  // Eating, asked for by the animal or by the level straight on the animator,
  // holds while the animal stands and ends when it moves.
  lion.SetMove({0, 0});
  w.t.StepSeconds(1);
  animator.Play("Eat");
  w.t.StepSeconds(1);
  EXPECT_EQ(animator.CurrentState(), "Eat");
  lion.SetMove({1, 0});
  w.t.StepSeconds(0.3f);
  // The run flag was never cleared, so moving off gives Run and not Walk.
  EXPECT_EQ(animator.CurrentState(), "Run");
}

TEST_F(AnimalControllerTest, PlayerAnimalReadsInputActionsAndOthersDoNot) {
  w.Ground();
  AnimalController& player = w.Animal({0, 0, 0}, [](AnimalController& c) { c.playerControlled = true; });
  AnimalController& other = w.Animal({5, 0, 0});
  w.t.Step();
  // Queued keys reach the game in the next step, so both presses arrive in the same frame.
  w.input.QueueKey("W", true);
  w.input.QueueKey("F", true);
  w.t.Step();
  EXPECT_TRUE(player.IsAttacking());
  EXPECT_FALSE(other.IsAttacking());
  w.input.QueueKey("Space", true);
  w.t.StepSeconds(0.5f);
  // This world has no camera, and W still moves the animal along +Z.
  EXPECT_GT(player.GetObject().Position().z, 0.3f);
  EXPECT_GT(player.GetObject().Position().y, 0.2f);
  EXPECT_NEAR(glm::length(other.GetObject().Position() - glm::vec3(5, 0, 0)), 0, 1e-3f);
}

TEST_F(AnimalControllerTest, ButtonRelayReachesThePlayersAnimalOnly) {
  w.Ground();
  // Made before the player's animal on purpose of the check: a relay that took the first animal it
  // found would pick this one.
  AnimalController& other = w.Animal({5, 0, 0});
  AnimalController& player = w.Animal({0, 0, 0}, [](AnimalController& c) { c.playerControlled = true; });
  PlayerAnimalActions& buttons = w.t.world.CreateObject("Buttons").AddComponent<PlayerAnimalActions>();
  w.t.Step();
  EXPECT_EQ(buttons.Player(), &player);
  buttons.Attack();
  buttons.SetRun(true);
  // No step since the presses, so the relay must pass them on directly.
  EXPECT_TRUE(player.IsAttacking());
  EXPECT_TRUE(player.run);
  EXPECT_FALSE(other.IsAttacking());
  // With the player's animal gone, a press does nothing.
  w.t.world.Destroy(&player.GetObject());
  w.t.Step();
  EXPECT_EQ(buttons.Player(), nullptr);
  // There is nothing to compare here; the test passes if the call returns.
  buttons.Jump();
}

}  // namespace
}  // namespace jp::test
