// Rigid bodies: contacts reach both objects, kinematic and dynamic switching, forces,
// gravity, and the simulation following game time.
#include "tests/physics/PhysicsFixture.h"

namespace jp::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test gets a fresh fixture whose ground has its top face at y = -0.5 + 1 / 2 = 0, so a box
// at rest has its centre at half its height. The ground has a recorder too, which is why contacts
// show up from both sides.
class BodyTest : public ::testing::Test {
 protected:
  BodyTest() { w.Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, Motion::Static, "Ground"); }
  PhysicsWorld w;
};

TEST_F(BodyTest, ContactReachesBothObjectsOnceWithTheOthersNameAndTag) {
  w.Box("Fruit", {0, 2, 0}, {0.4f, 0.4f, 0.4f}, Motion::Dynamic, "Food");
  // The fall of 1.8 m to a centre height of 0.2 takes about 0.6 s. The rest of the 3 s would
  // expose a contact reported again, because ElementsAre allows exactly two entries in this order.
  w.t.StepSeconds(3);  // falls, lands, rests
  EXPECT_THAT(w.journal, ElementsAre("Ground:contact:Fruit/Food", "Fruit:contact:Ground/Ground"));
}

TEST_F(BodyTest, RestingBodiesNeverReportContactAgainButANewTouchDoes) {
  // Half the height is 0.25, so the box starts out touching the ground. The first second absorbs
  // that first contact, and the journal is cleared before the quiet second.
  BoxCollider& a = w.Box("A", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, Motion::Dynamic);
  w.t.StepSeconds(1);
  w.journal.clear();
  w.t.StepSeconds(1);
  EXPECT_THAT(w.journal, IsEmpty());
  // Lifted by code and dropped again: a new touch.
  a.GetObject().SetPosition({0, 1.5f, 0});
  w.t.StepSeconds(1.5f);
  EXPECT_THAT(w.journal, ElementsAre("Ground:contact:A/Untagged", "A:contact:Ground/Ground"));
}

TEST_F(BodyTest, KinematicBodyHangsThenFallsAndMovesWhenMadeDynamicWithAnImpulse) {
  BoxCollider& fruit = w.Box("Fruit", {0, 5, 0}, {0.3f, 0.3f, 0.3f}, Motion::Kinematic);
  RigidBody& rb = *fruit.GetObject().GetComponent<RigidBody>();
  rb.AddForce({0, -100, 0}, ForceMode::Impulse);  // ignored while kinematic
  w.t.StepSeconds(1);
  EXPECT_FLOAT_EQ(fruit.GetObject().Position().y, 5);

  // An impulse kept from the kinematic phase would show here: -100 on 1 kg would add 100 m/s
  // downwards and fail the height check below.
  rb.SetKinematic(false);
  rb.AddForce({2, 0, 0}, ForceMode::Impulse);  // 1 kg: 2 m/s sideways
  w.t.StepSeconds(0.5f);
  const glm::vec3 p = fruit.GetObject().Position();
  EXPECT_NEAR(p.x, 1.0f, 0.1f);
  EXPECT_NEAR(p.y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_LT(rb.Velocity().y, -4);
}

TEST_F(BodyTest, FallingBodySwitchedOffAndOnStartsAtRestWhereItNowIs) {
  for (const bool wholeObject : {true, false}) {
    SCOPED_TRACE(wholeObject ? "object switched" : "collider switched");
    SphereCollider& fruit = w.Sphere(wholeObject ? "Fruit" : "Other", {0, 8, 0}, 0.2f, Motion::Dynamic);
    Object& o = fruit.GetObject();
    RigidBody& rb = *o.GetComponent<RigidBody>();
    w.t.StepSeconds(0.5f);
    // Without real speed before the switch, about 4.9 m/s here, the check for zero velocity
    // further down would prove nothing.
    ASSERT_LT(rb.Velocity().y, -3);
    if (wholeObject) o.SetActive(false);
    else fruit.SetEnabled(false);
    o.SetPosition({2, 5, 0});
    if (wholeObject) o.SetActive(true);
    else fruit.SetEnabled(true);
    EXPECT_EQ(rb.Velocity(), glm::vec3(0));
    w.t.StepSeconds(0.1f);
    EXPECT_NEAR(o.Position().x, 2, 1e-4f);
    // From rest 0.1 s costs about 0.05 m, which leaves y near 4.95. At the old 4.9 m/s the body
    // would be near 4.46.
    EXPECT_GT(o.Position().y, 4.9f);  // fell for 0.1 s from rest, not at its old speed
    // Both passes share one world, so the first body has to go before the second is made.
    w.t.world.Destroy(&o);
  }
}

TEST_F(BodyTest, DynamicBodyMadeKinematicStopsAndFollowsItsTransform) {
  SphereCollider& coin = w.Sphere("Coin", {0, 5, 0}, 0.2f, Motion::Dynamic);
  RigidBody& rb = *coin.GetObject().GetComponent<RigidBody>();
  w.t.StepSeconds(0.5f);
  rb.SetKinematic(true);
  coin.GetObject().SetPosition({3, 4, 0});
  w.t.StepSeconds(1);
  // Exact equality is intended: leftover speed or gravity would shift the position within this
  // second.
  EXPECT_EQ(coin.GetObject().Position(), glm::vec3(3, 4, 0));
}

TEST_F(BodyTest, GravitySwitchAndForceMode) {
  SphereCollider& a = w.Sphere("Floating", {0, 5, 0}, 0.2f, Motion::Dynamic);
  SphereCollider& b = w.Sphere("Pushed", {5, 5, 0}, 0.2f, Motion::Dynamic);
  a.GetObject().GetComponent<RigidBody>()->SetUseGravity(false);
  b.GetObject().GetComponent<RigidBody>()->SetUseGravity(false);
  w.t.StepSeconds(1);
  EXPECT_NEAR(a.GetObject().Position().y, 5, 1e-4f);
  // A force of 50 N on 1 kg for one 20 ms step is an impulse of 1 N·s.
  b.GetObject().GetComponent<RigidBody>()->AddForce({50, 0, 0}, ForceMode::Force);
  // Stepping physics directly runs exactly one fixed step, which the force-to-impulse sum relies
  // on.
  w.physics.FixedStep(w.t.world, World::kFixedStep);
  EXPECT_NEAR(b.GetObject().GetComponent<RigidBody>()->Velocity().x, 1, 0.01f);
  a.GetObject().GetComponent<RigidBody>()->SetUseGravity(true);
  w.t.StepSeconds(0.5f);
  EXPECT_LT(a.GetObject().Position().y, 4);
}

TEST_F(BodyTest, TimeScaleZeroStopsTheSimulationAndOneResumesIt) {
  SphereCollider& s = w.Sphere("Ball", {0, 10, 0}, 0.2f, Motion::Dynamic);
  w.t.StepSeconds(0.3f);
  const glm::vec3 before = s.GetObject().Position();
  w.t.world.time.SetTimeScale(0);
  w.t.StepSeconds(1);
  EXPECT_EQ(s.GetObject().Position(), before);
  w.t.world.time.SetTimeScale(1);
  // The speed from before the pause must survive it: 2.9 m/s for 0.2 s plus gravity gives about
  // 0.78 m. A restart from rest would give only 0.2 m and miss the 0.5 m limit.
  w.t.StepSeconds(0.2f);
  EXPECT_LT(s.GetObject().Position().y, before.y - 0.5f);
}

TEST_F(BodyTest, FrozenRotationKeepsACharacterUprightWhenPushedOffCentre) {
  Object& animal = w.Make<CapsuleCollider>("Animal", {0, 1, 0}, Motion::Dynamic, "Animal", false,
                                           [](CapsuleCollider&, RigidBody* rb) { rb->freezeRotation = true; })
                       .GetObject();
  w.Sphere("Rock", {0.3f, 3, 0}, 0.4f, Motion::Dynamic);  // lands on one shoulder
  w.t.StepSeconds(2);
  // The dot product is the cosine of the tilt, so 1e-4 allows less than one degree.
  EXPECT_NEAR(glm::dot(animal.Up(), glm::vec3(0, 1, 0)), 1, 1e-4f);
}

TEST_F(BodyTest, ChildColliderOfADynamicBodyMovesWithIt) {
  SphereCollider& body = w.Sphere("Body", {0, 5, 0}, 0.3f, Motion::Dynamic);
  auto paw = std::make_unique<Object>("Paw");
  paw->SetLocalPosition({2, 0, 0});
  SphereCollider& pawCollider = paw->AddComponent<SphereCollider>();
  pawCollider.radius = 0.2f;
  w.t.world.Attach(std::move(paw), &body.GetObject());
  w.t.StepSeconds(0.5f);
  RaycastHit hit;
  ASSERT_TRUE(w.physics.Raycast({{2, 20, 0}, {0, -1, 0}}, 50, hit));
  EXPECT_EQ(hit.collider, &pawCollider);
  // The paw has no rigid body of its own. The parent has dropped about 1.2 m by now, so a paw left
  // behind would be hit at 5.2 instead of about 4.
  EXPECT_NEAR(hit.point.y, body.GetObject().Position().y + 0.2f, 0.05f);
}

TEST(PhysicsServiceTest, ColliderWithoutAServiceWarnsAndDoesNothing) {
  TestWorld t;
  Object& o = t.world.CreateObject("Lonely");
  o.AddComponent<BoxCollider>();
  t.Step(2);
  // Two steps but a single log line: the warning must not repeat with each step.
  EXPECT_THAT(t.LogTexts(), ElementsAre("collider on Lonely: no Physics service in this world; colliders do nothing"));
}

}  // namespace
}  // namespace jp::test
