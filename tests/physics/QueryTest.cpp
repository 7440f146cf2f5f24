// Queries and taps: raycasts with their filters, sweeps, overlaps, and taps reaching the
// first collider along the camera ray.
#include <functional>
#include <memory>

#include "engine/input/Input.h"
#include "tests/physics/PhysicsFixture.h"

namespace jp::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// A row of targets along +Z from the origin: a trigger, a near wall on layer 2, a far wall.
class QueryTest : public ::testing::Test {
 protected:
  // Half a metre of depth puts the front faces at z = 1.5 (Zone), 4.5 (Near) and 9.5 (Far); the
  // expected distances below follow from these. Near is 1 m wide to each side and Far 2 m, so a
  // ray at x = 1.5 passes Near and meets Far. Near goes through Make because Box has no parameter
  // for the layer.
  QueryTest()
      : zone(w.Box("Zone", {0, 0, 2}, {2, 2, 1}, Motion::Static, "Water", true)),
        near(w.Make<BoxCollider>("Near", {0, 0, 5}, Motion::Static, "Tree", false,
                                 [](BoxCollider& b, RigidBody*) {
                                   b.size = {2, 2, 1};
                                   b.layer = 2;
                                 })),
        far(w.Box("Far", {0, 0, 10}, {4, 4, 1})) {}
  // Must stay above the references: members are initialised in declaration order, and the three
  // colliders are built inside this world.
  PhysicsWorld w;
  BoxCollider& zone;
  BoxCollider& near;
  BoxCollider& far;
};

// One row per filter. The name becomes part of the test name, so it must be unique and hold only
// letters, digits and underscores.
struct RayCase {
  const char* name;
  QueryFilter filter;
  const char* expected;  // name of the object hit, "" for none
  float distance;
};

// Bit n of the mask stands for layer n. Clearing bit 2 drops Near, and the trigger flag is off, so
// the ray goes on to Far. With mask 0 even the trigger flag lets nothing through.
const RayCase kRayCases[] = {
    {"FirstSolidHit", {}, "Near", 4.5f},
    {"TriggersWhenAsked", {kAllLayers, true, nullptr}, "Zone", 1.5f},
    {"LayerMaskSkipsLayer2", {~(1u << 2), false, nullptr}, "Far", 9.5f},
    {"OnlyLayer2", {1u << 2, false, nullptr}, "Near", 4.5f},
    {"NoLayers", {0, true, nullptr}, "", 0},
};

class RaycastTableTest : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTableTest, HitsWhatTheFilterLetsThrough) {
  const RayCase& c = GetParam();
  RaycastHit hit;
  // The direction has length 3 on purpose. Distances must still come out in world units: Near at
  // 4.5, not 4.5 / 3 = 1.5.
  const bool found = w.physics.Raycast({{0, 0, 0}, {0, 0, 3}}, 100, hit, c.filter);
  if (std::string(c.expected).empty()) {
    EXPECT_FALSE(found);
    // A miss must not leave an object in the result, since callers may look at it.
    EXPECT_EQ(hit.object, nullptr);
    return;
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(hit.object->name, c.expected);
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
  // Both vectors have unit length, so a dot product of 1 means that the face looks straight back
  // along the ray.
  EXPECT_NEAR(glm::dot(hit.normal, glm::vec3(0, 0, -1)), 1, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RaycastTableTest, ::testing::ValuesIn(kRayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, RaycastStopsAtMaxDistanceAndSkipsTheIgnoredObject) {
  RaycastHit hit;
  // A reach of 4 ends half a metre short of Near. Zone lies within reach, but the default filter
  // passes over triggers.
  EXPECT_FALSE(w.physics.Raycast({{0, 0, 0}, {0, 0, 1}}, 4, hit));
  QueryFilter filter;
  filter.ignore = &near.GetObject();
  ASSERT_TRUE(w.physics.Raycast({{0, 0, 0}, {0, 0, 1}}, 100, hit, filter));
  EXPECT_EQ(hit.collider, &far);
}

TEST_F(QueryTest, SwitchedOffColliderIsNotHitAndMovedStaticNeedsSync) {
  near.SetEnabled(false);
  RaycastHit hit;
  ASSERT_TRUE(w.physics.Raycast({{0, 0, 0}, {0, 0, 1}}, 100, hit));
  EXPECT_EQ(hit.object->name, "Far");
  near.SetEnabled(true);
  near.GetObject().SetPosition({0, 0, 7});
  // Near is static and was moved while switched on, so its new place is handed to physics
  // explicitly. The face is then at 7 - 0.5 = 6.5.
  near.SyncTransform();
  ASSERT_TRUE(w.physics.Raycast({{0, 0, 0}, {0, 0, 1}}, 100, hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
}

// A switched-off collider keeps its body; what changed while it was off must hold
// when it switches on again.
struct OffChangeCase {
  const char* name;
  // Runs between switching off and switching on, with no SyncTransform from the test itself, so
  // switching on has to pick up the change.
  std::function<void(BoxCollider&)> change;
  float distance;  // along the ray from the origin to the near wall's face; 0: not hit
};

class OffChangeTest : public QueryTest, public ::testing::WithParamInterface<OffChangeCase> {};

TEST_P(OffChangeTest, ChangeMadeWhileOffHoldsAfterSwitchOn) {
  near.SetEnabled(false);
  GetParam().change(near);
  near.SetEnabled(true);
  RaycastHit hit;
  ASSERT_TRUE(w.physics.Raycast({{0, 0, 0}, {0, 0, 1}}, 100, hit));
  // Zero marks the case in which Near becomes a trigger: the default filter then skips it and the
  // ray ends at Far.
  if (GetParam().distance == 0) {
    EXPECT_EQ(hit.object->name, "Far");
  } else {
    EXPECT_EQ(hit.object->name, "Near");
    EXPECT_NEAR(hit.distance, GetParam().distance, 1e-3f);
  }
}

// The front face is at object z plus centre minus half the scaled depth. Size 3 gives 5 - 1.5 =
// 3.5, centre 1 gives 5 + 1 - 0.5 = 5.5, and scale 3 on a depth of 1 gives 3.5 again.
INSTANTIATE_TEST_SUITE_P(
    Kept, OffChangeTest,
    ::testing::Values(OffChangeCase{"Nothing", [](BoxCollider&) {}, 4.5f},
                      OffChangeCase{"Size", [](BoxCollider& b) { b.size = {2, 2, 3}; }, 3.5f},
                      OffChangeCase{"Center", [](BoxCollider& b) { b.center = {0, 0, 1}; }, 5.5f},
                      OffChangeCase{"Moved", [](BoxCollider& b) { b.GetObject().SetPosition({0, 0, 7}); }, 6.5f},
                      OffChangeCase{"Scaled", [](BoxCollider& b) { b.GetObject().SetLocalScale({1, 1, 3}); }, 3.5f},
                      OffChangeCase{"MadeATrigger", [](BoxCollider& b) { b.isTrigger = true; }, 0},
                      OffChangeCase{"SyncedWhileOff",
                                    [](BoxCollider& b) {
                                      b.size = {2, 2, 3};
                                      // An explicit sync on a disabled collider must neither lose
                                      // the new size nor get in the way of the later switch-on.
                                      b.SyncTransform();
                                    },
                                    3.5f}),
    [](const ::testing::TestParamInfo<OffChangeCase>& info) { return std::string(info.param.name); });

TEST(KeptBodyTest, ObjectThatStartsOffIsHitOnceSwitchedOnAndNotWhenOffAgain) {
  PhysicsWorld w;
  auto gate = std::make_unique<Object>("Gate");
  gate->SetLocalPosition({0, 0, 5});
  // Switched off before Attach, so the collider enters the world without ever having been on. That
  // is a different path from disabling a live one, and the count of 0 below checks it.
  gate->SetActive(false);
  gate->AddComponent<BoxCollider>().size = {2, 2, 1};
  Object& g = w.t.world.Attach(std::move(gate));
  RaycastHit hit;
  EXPECT_FALSE(w.physics.Raycast({{0, 0, 0}, {0, 0, 1}}, 100, hit));
  EXPECT_EQ(w.physics.ColliderCount(), 0u);
  g.SetActive(true);
  ASSERT_TRUE(w.physics.Raycast({{0, 0, 0}, {0, 0, 1}}, 100, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  g.SetActive(false);
  EXPECT_FALSE(w.physics.Raycast({{0, 0, 0}, {0, 0, 1}}, 100, hit));
  g.SetActive(true);
  EXPECT_TRUE(w.physics.Raycast({{0, 0, 0}, {0, 0, 1}}, 100, hit));
}

// The physics service may go before the objects whose bodies it keeps.
TEST(KeptBodyTest, ServiceGoneBeforeItsSwitchedOffCollidersLeavesThemSafe) {
  TestWorld t;
  auto physics = std::make_unique<Physics>();
  physics->Install(t.world);
  auto o = std::make_unique<Object>("Off");
  o->SetActive(false);
  o->AddComponent<SphereCollider>();
  Object& off = t.world.Attach(std::move(o));
  // The order matters: the service is uninstalled and destroyed while the object still lives.
  // There is no expectation afterwards; the test passes if switching on, destroying and stepping
  // get by without the service.
  physics->Uninstall(t.world);
  physics.reset();
  off.SetActive(true);  // warns that there is no service; no body
  t.world.Destroy(&off);
  t.Step(1);
}

// Rays meet boxes exactly where their faces are, however long the box: the ground probe of
// an animal over a level-long floor missed it now and then, and the animal hung in the air.
TEST(BoxRayTest, ALevelLongFloorIsHitEverywhereOnItsTopFace) {
  // The floor spans z from 200 - 203.4 = -3.4 to 403.4, and its centre offset puts the top face at
  // y = 0. The loop stays inside that range, so each ray has to hit.
  PhysicsWorld w;
  w.Make<BoxCollider>("Floor", {0, 0, 200}, Motion::Static, "Ground", false, [](BoxCollider& b, RigidBody*) {
    b.size = {26, 1, 406.8f};
    b.center = {0, -0.5f, 0};
  });
  // Counters instead of an expectation per ray: with over 4000 rays, a broken floor would
  // otherwise flood the log.
  int misses = 0, off = 0;
  for (float z = 0.5f; z < 400; z += 0.37f)
    for (float y : {0.3f, 1.27f})
      for (float reach : {3.0f, 500.0f}) {
        RaycastHit hit;
        // Even the short reach of 3 exceeds the highest start of 1.27, so a miss is never a matter
        // of reach.
        if (!w.physics.Raycast({{0, y, z}, {0, -1, 0}}, reach, hit)) ++misses;
        else if (std::abs(hit.point.y) > 1e-4f || hit.normal.y < 0.999f) ++off;
      }
  EXPECT_EQ(misses, 0);
  EXPECT_EQ(off, 0);
}

// For rows with hits set to false, distance and normal are not read.
struct BoxRayCase {
  const char* name;
  glm::vec3 origin, direction;
  bool hits;
  float distance;
  glm::vec3 normal;
};

class BoxRayCaseTest : public ::testing::TestWithParam<BoxRayCase> {};

// A 2 m box at the origin, turned 30 degrees about Y.
TEST_P(BoxRayCaseTest, HitsTheFaceItEnters) {
  PhysicsWorld w;
  BoxCollider& box = w.Box("Box", {0, 0, 0}, {2, 2, 2});
  box.GetObject().SetEulerAngles({0, 30, 0});
  // The box was attached unturned and is static, so the rotation has to be passed on before the
  // ray is cast.
  box.SyncTransform();
  const BoxRayCase& c = GetParam();
  RaycastHit hit;
  ASSERT_EQ(w.physics.Raycast({c.origin, c.direction}, 10, hit), c.hits);
  // A rightly missed ray has no distance or normal to compare.
  if (!c.hits) return;
  EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0, 1e-4f);
}

// Seen from -Z the turned face is met 1 / cos 30° = 1.155 before the centre, so the distance is
// 3.845. A start on the surface counts as a hit at 0, a start inside as a miss. The corners reach
// out 1.414, well short of x = 3, and from y = 12 the top is 11 away, beyond the reach of 10.
INSTANTIATE_TEST_SUITE_P(
    Faces, BoxRayCaseTest,
    ::testing::Values(BoxRayCase{"FromAbove", {0.3f, 3, 0.2f}, {0, -1, 0}, true, 2, {0, 1, 0}},
                      BoxRayCase{"FromTheSideOfTheTurnedBox", {0, 0, -5}, {0, 0, 1}, true, 5 - 1 / std::cos(glm::radians(30.0f)),
                                 {-0.5f, 0, -0.8660254f}},
                      BoxRayCase{"FromItsSurface", {0, 1, 0}, {0, -1, 0}, true, 0, {0, 1, 0}},
                      BoxRayCase{"FromInside", {0, 0, 0}, {0, -1, 0}, false, 0, {}},
                      BoxRayCase{"PastItsCorner", {3, 0, -5}, {0, 0, 1}, false, 0, {}},
                      BoxRayCase{"ShortOfIt", {0, 12, 0}, {0, -1, 0}, false, 0, {}}),
    [](const ::testing::TestParamInfo<BoxRayCase>& info) { return std::string(info.param.name); });

TEST_F(QueryTest, SphereAndCapsuleSweepsStopWhereTheShapeTouches) {
  RaycastHit hit;
  // The distance is how far the centre travels, not where the surfaces meet: 4.5 minus the radius
  // of 0.5 is 4.
  ASSERT_TRUE(w.physics.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.object->name, "Near");
  EXPECT_NEAR(hit.distance, 4.0f, 0.02f);
  // Capsules beside the near wall (half width 1): its radius decides whether it scrapes it.
  ASSERT_TRUE(w.physics.CapsuleCast({1.3f, -0.5f, 0}, {1.3f, 0.5f, 0}, 0.5f, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.object->name, "Near");
  // At x = 1.3 the capsule's side reached in to 0.8 and caught Near's edge at 1. At 1.8 it reaches
  // only 1.3, so it passes and stops at Far after 9.5 - 0.5 = 9.
  ASSERT_TRUE(w.physics.CapsuleCast({1.8f, -0.5f, 0}, {1.8f, 0.5f, 0}, 0.5f, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.object->name, "Far");
  EXPECT_NEAR(hit.distance, 9.0f, 0.02f);
}

TEST_F(QueryTest, SweepStartingAgainstAColliderStopsOnlyWhenGoingIntoIt) {
  // The near wall spans z 4.5..5.5 and x -1..1; a sphere of 0.3 touches its front at z 4.2.
  struct Case {
    const char* name;
    glm::vec3 origin, direction;
    const char* expected;
    float distance;
  };
  // The first sphere sits in the wall closer to its back face, so moving on along +Z leads out,
  // and it stops at Far after 9.5 - 0.3 - 5.2 = 4. A slight lean of 0.02 into the face already
  // counts as going in and stops at 0. Sliding along the face or backing off does not count, even
  // though the sphere touches the wall.
  const Case cases[] = {
      {"LeavingFromInside", {0, 0, 5.2f}, {0, 0, 1}, "Far", 4.0f},
      {"IntoItFromTouching", {0, 0, 4.2f}, {0, 0, 1}, "Near", 0},
      {"IntoItAtAGrazingAngle", {0, 0, 4.2f}, {1, 0, 0.02f}, "Near", 0},
      {"AlongItsFace", {-0.5f, 0, 4.2f}, {1, 0, 0}, "", 0},
      {"AwayFromIt", {0, 0, 4.2f}, {0, 0, -1}, "", 0},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool found = w.physics.SphereCast(c.origin, 0.3f, c.direction, 10, hit);
    // The object is read only after a hit; a miss compares as an empty name.
    EXPECT_EQ(found ? hit.object->name : std::string(), c.expected) << c.name;
    if (found) {
      EXPECT_NEAR(hit.distance, c.distance, 0.02f) << c.name;
    }
  }
}

TEST_F(QueryTest, OverlapSphereListsTouchedCollidersWithFilters) {
  std::vector<Collider*> found;
  // The sphere covers z from 1.5 to 5.5. It reaches Near's front at 4.5 and Zone's back at 2.5,
  // but not Far at 9.5.
  EXPECT_EQ(w.physics.OverlapSphere({0, 0, 3.5f}, 2, found), 1u);
  EXPECT_THAT(found, ElementsAre(&near));
  QueryFilter all;
  all.hitTriggers = true;
  // The vector still holds Near from the call before. The query must replace the contents, or Near
  // would be listed twice.
  w.physics.OverlapSphere({0, 0, 3.5f}, 2, found, all);
  EXPECT_THAT(found, UnorderedElementsAre(&near, &zone));
  w.physics.OverlapSphere({0, 0, 30}, 2, found, all);
  EXPECT_THAT(found, IsEmpty());
}

TEST_F(QueryTest, TapGoesToTheFirstSolidColliderOnTheCameraRay) {
  // The camera: screen x maps to world x, looking down +Z from z = -10.
  w.physics.SetScreenToRay([](glm::vec2 screen) -> std::optional<Ray> {
    // Without a ray there is nothing to tap, and DeliverScreenTap returns null.
    if (screen.x < 0) return std::nullopt;  // off any camera
    return Ray{{screen.x, 0, -10}, {0, 0, 1}};
  });
  // The ray crosses Zone first, but by default taps pass through triggers, so Near receives it.
  EXPECT_EQ(w.physics.DeliverScreenTap({0, 0}), &near.GetObject());
  EXPECT_EQ(w.physics.DeliverScreenTap({1.5f, 0}), &far.GetObject());  // beside the near wall
  EXPECT_EQ(w.physics.DeliverScreenTap({30, 0}), nullptr);
  EXPECT_EQ(w.physics.DeliverScreenTap({-1, 0}), nullptr);
  near.SetEnabled(false);  // a tree disarmed after its shake
  EXPECT_EQ(w.physics.DeliverTap({{0, 0, -10}, {0, 0, 1}}), &far.GetObject());
  // Five taps, three entries: the two that found no object leave no trace. Far appears twice, for
  // the tap beside Near and for the one after Near was disabled.
  EXPECT_THAT(w.journal, ElementsAre("Near:tap", "Far:tap", "Far:tap"));
}

TEST(TapTest, WorldTapsFromInputReachTheObjectUnderThePointerEvenWhilePaused) {
  // Input and Physics are declared before the world, so they are destroyed after it and outlive
  // the objects in it.
  Input input;
  Physics physics;
  TestWorld t;
  t.world.SetService<Input>(&input);
  t.world.AddSystem(&input);
  physics.Install(t.world);
  // A hundred pixels make one world unit, and the ray points straight down. Pixel 50 lands at x =
  // 0.5, on the tree that reaches to 1; pixel 900 lands at 9, beside it.
  physics.SetScreenToRay([](glm::vec2 screen) -> std::optional<Ray> { return Ray{{screen.x / 100, 10, 0}, {0, -1, 0}}; });
  std::vector<std::string> journal;
  Object& tree = t.world.CreateObject("Tree");
  tree.AddComponent<PhysicsRecorder>(&journal);
  tree.AddComponent<BoxCollider>().size = {2, 2, 2};
  // Unlike in the fixture's builders, the object is already in the world when its size is set, so
  // the sync makes the 2 m box count before the tap.
  tree.GetComponent<BoxCollider>()->SyncTransform();
  // With game time stopped, a tap handled as part of the simulation would never arrive.
  t.world.time.SetTimeScale(0);
  input.QueuePointer(0, PointerPhase::Press, {50, 300});    // over the tree
  input.QueuePointer(0, PointerPhase::Release, {50, 300});
  input.QueuePointer(0, PointerPhase::Press, {900, 300});   // over nothing
  t.Step();
  EXPECT_THAT(journal, ElementsAre("Tree:tap"));
  t.Step();
  EXPECT_THAT(journal, ElementsAre("Tree:tap"));  // once per press
  // Detaches both by hand while the world still exists, as PhysicsWorld's destructor does for its
  // own service.
  physics.Uninstall(t.world);
  t.world.RemoveSystem(&input);
}

TEST(TapTest, TapsStopAtTriggersWhenSetTo) {
  PhysicsSettings settings;
  settings.tapsHitTriggers = true;
  PhysicsWorld w(settings);
  w.Box("Zone", {0, 0, 2}, {2, 2, 1}, Motion::Static, "Water", true);
  w.Box("Tree", {0, 0, 5}, {2, 2, 1});
  // With default settings the same tap would pass through Zone and reach Tree.
  EXPECT_EQ(w.physics.DeliverTap({{0, 0, 0}, {0, 0, 1}})->name, "Zone");
}

// A tree's crown that only cameras keep out of: queries see it when they ask, taps, bodies
// and triggers pass through it.
TEST(CameraOnlyTest, SeenByQueriesThatAskAndTouchedByNothing) {
  PhysicsWorld w;
  w.Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  w.Make<SphereCollider>("Crown", {0, 3, 0}, Motion::Static, "Untagged", false, [](SphereCollider& s, RigidBody*) {
    s.radius = 1.5f;
    s.cameraOnly = true;
  });
  // Differs from the default filter in this one flag, so each pair of queries below shows the
  // effect of the flag alone.
  QueryFilter camera;
  camera.hitCameraOnly = true;
  const Ray down{{0, 10, 0}, {0, -1, 0}};
  RaycastHit hit;
  ASSERT_TRUE(w.physics.Raycast(down, 20, hit));
  EXPECT_EQ(hit.object->name, "Floor");
  ASSERT_TRUE(w.physics.Raycast(down, 20, hit, camera));
  EXPECT_EQ(hit.object->name, "Crown");
  // The crown's top is at 3 + 1.5 = 4.5, and the ray starts at 10.
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
  ASSERT_TRUE(w.physics.SphereCast(down.origin, 0.2f, down.direction, 20, hit));
  EXPECT_EQ(hit.object->name, "Floor");
  ASSERT_TRUE(w.physics.SphereCast(down.origin, 0.2f, down.direction, 20, hit, camera));
  EXPECT_EQ(hit.object->name, "Crown");
  std::vector<Collider*> found;
  // The probe lies wholly within the crown and well above the floor, so the count changes with the
  // flag and nothing else.
  EXPECT_EQ(w.physics.OverlapSphere({0, 3, 0}, 0.5f, found), 0u);
  EXPECT_EQ(w.physics.OverlapSphere({0, 3, 0}, 0.5f, found, camera), 1u);
  EXPECT_EQ(w.physics.DeliverTap(down)->name, "Floor");

  // A ball falls through it onto the floor; a moving trigger zone in it notices nothing.
  SphereCollider& ball = w.Sphere("Ball", {0, 6, 0}, 0.3f, Motion::Dynamic);
  // Its centre is 1.8 from the crown's, less than 1.5 + 0.6, so the two overlap. It reaches in
  // only to x = 1.2 and so stays clear of the ball, which falls at x = 0 with radius 0.3.
  w.Sphere("Zone", {1.8f, 3, 0}, 0.6f, Motion::Kinematic, "Untagged", true);
  w.t.StepSeconds(2);
  // At rest on the floor the centre is one radius up. A crown that stopped the ball would hold it
  // at 3 + 1.5 + 0.3 = 4.8 at first.
  EXPECT_NEAR(ball.GetObject().Position().y, 0.3f, 0.05f);
  EXPECT_THAT(w.journal, UnorderedElementsAre("Floor:tap", "Ball:contact:Floor/Untagged", "Floor:contact:Ball/Untagged"));
}

TEST(TerrainTest, HeightfieldAndMeshAreHitWhereTheirSurfacesAre) {
  PhysicsWorld w;
  // The object's position is the terrain's lowest corner, so 20 m from -10 puts the middle sample
  // at the origin. Heights are fractions of size.y: 0.5 * 4 = 2 in the middle and 1 * 4 = 4 at the
  // peak.
  w.Make<TerrainCollider>("Terrain", {-10, 0, -10}, Motion::Static, "Ground", false, [](TerrainCollider& t, RigidBody*) {
    t.resolution = 3;
    t.size = {20, 4, 20};
    t.heights = {0, 0, 0, 0, 0.5f, 0, 0, 0, 1};  // a bump in the middle, a peak at the +X+Z corner
  });
  w.Make<MeshCollider>("Ramp", {50, 0, 0}, Motion::Static, "Ground", false, [](MeshCollider& m, RigidBody*) {
    m.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 5, 10}, {0, 5, 10}};
    // Wound so that both normals point up, towards the ray.
    m.indices = {0, 2, 1, 0, 3, 2};
  });
  RaycastHit hit;
  ASSERT_TRUE(w.physics.Raycast({{0, 50, 0}, {0, -1, 0}}, 100, hit));
  EXPECT_NEAR(hit.point.y, 2, 1e-3f);
  // Just inside the border, where the surface has dropped less than 0.01 from the peak.
  ASSERT_TRUE(w.physics.Raycast({{9.99f, 50, 9.99f}, {0, -1, 0}}, 100, hit));
  EXPECT_NEAR(hit.point.y, 4, 0.01f);
  ASSERT_TRUE(w.physics.Raycast({{-9.99f, 50, 9.99f}, {0, -1, 0}}, 100, hit));
  EXPECT_NEAR(hit.point.y, 0, 0.01f);
  // The ramp rises 5 over 10 m, so at z = 5 it is 2.5 high. This point lies on the diagonal shared
  // by both triangles, where a gap between them would show.
  ASSERT_TRUE(w.physics.Raycast({{55, 50, 5}, {0, -1, 0}}, 100, hit));
  EXPECT_EQ(hit.object->name, "Ramp");
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
}

TEST(TerrainTest, WrongHeightCountWarnsAndIsFlat) {
  PhysicsWorld w;
  w.Make<TerrainCollider>("Terrain", {0, 0, 0}, Motion::Static, "Ground", false, [](TerrainCollider& t, RigidBody*) {
    t.resolution = 3;
    t.size = {20, 4, 20};
    // Resolution 3 needs 9 heights. These two would stand for 4 m if they were used, so a hit at 0
    // shows that they are dropped.
    t.heights = {1, 1};
  });
  EXPECT_THAT(w.t.LogTexts(),
              ElementsAre("TerrainCollider on Terrain: resolution 3 needs at least 2 and exactly resolution² heights "
                          "(got 2); it is flat"));
  RaycastHit hit;
  // The terrain must still be there to hit: bad data gives a flat surface, not a hole.
  ASSERT_TRUE(w.physics.Raycast({{10, 50, 10}, {0, -1, 0}}, 100, hit));
  EXPECT_NEAR(hit.point.y, 0, 1e-3f);
}

}  // namespace
}  // namespace jp::test
