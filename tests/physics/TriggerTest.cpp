// Trigger pairs: entered and left once per pair, also when a collider goes away, in both
// trigger setups (overlap tests only, and Bullet's contact manifolds).
#include <functional>

#include "tests/physics/PhysicsFixture.h"

namespace jp::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// One row of the leave tests. The act runs with the mover already inside the zone and the journal
// just cleared, so expected holds only what the act and the frames after it cause.
struct LeaveCase {
  const char* name;
  // What happens to the mover or the zone once the mover is inside the zone.
  std::function<void(PhysicsWorld&, Collider& zone, Collider& mover)> act;
  // Zero means the leave must already be in the journal when the act returns, as it must for
  // switching off a collider or its object. Moving, destroying or changing the kind of collider
  // gets at least one frame, because those leaves are found or delivered later.
  int framesAfter;  // frames run after the act
  std::vector<std::string> expected;  // journal after the act
};

// A journal line reads owner, event, then the other object with its tag. The zone's line comes
// before the mover's, and ElementsAreArray checks that order too.
const std::vector<std::string> kLeft = {"Zone:left:Mover/Animal", "Mover:left:Zone/Water"};

// Walking out to x = 5 leaves a gap of 3.5, since the zone ends at 1 and the sphere reaches back
// to 4.5. The two rows with an empty list check the opposite: neither 20 quiet frames nor a change
// of motion type may repeat the enter or report a leave.
const LeaveCase kLeaveCases[] = {
    {"MoverWalksOut", [](PhysicsWorld&, Collider&, Collider& m) { m.GetObject().SetPosition({5, 0, 0}); }, 2, kLeft},
    {"MoverStaysInside", [](PhysicsWorld&, Collider&, Collider&) {}, 20, {}},
    {"MoverColliderSwitchedOff", [](PhysicsWorld&, Collider&, Collider& m) { m.SetEnabled(false); }, 0, kLeft},
    {"MoverObjectSwitchedOff", [](PhysicsWorld&, Collider&, Collider& m) { m.GetObject().SetActive(false); }, 0, kLeft},
    {"ZoneColliderSwitchedOff", [](PhysicsWorld&, Collider& z, Collider&) { z.SetEnabled(false); }, 0, kLeft},
    {"ZoneDestroyed", [](PhysicsWorld& w, Collider& z, Collider&) { w.t.world.Destroy(&z.GetObject()); }, 1, kLeft},
    {"MoverDestroyed", [](PhysicsWorld& w, Collider&, Collider& m) { w.t.world.Destroy(&m.GetObject()); }, 3, kLeft},
    {"ZoneMadeSolid", [](PhysicsWorld&, Collider& z, Collider&) { z.SetIsTrigger(false); }, 2, kLeft},
    {"MoverMadeDynamicInside", [](PhysicsWorld&, Collider&, Collider& m) {
       // Gravity goes off before the body turns dynamic, so that nothing pulls it away from the
       // centre and the empty journal tests the change of motion type alone.
       m.GetObject().GetComponent<RigidBody>()->SetUseGravity(false);
       m.GetObject().GetComponent<RigidBody>()->SetKinematic(false);
     }, 5, {}},
};

class TriggerLeaveTest : public ::testing::TestWithParam<std::tuple<LeaveCase, bool>> {};

// Walks one pair through apart, inside and the act under test, checking the journal at each stage.
// A duplicate enter fails at the second check, and a missing, doubled or reordered leave fails at
// the last.
TEST_P(TriggerLeaveTest, EnteredOnceThenLeftOnceForBothSides) {
  const auto& [c, skipContacts] = GetParam();
  PhysicsSettings settings;
  // True runs the overlap tests only, false goes through the contact manifolds. Both must give the
  // same journal, so the expectations do not depend on this flag.
  settings.triggersSkipContacts = skipContacts;
  PhysicsWorld w(settings);
  BoxCollider& zone = w.Box("Zone", {0, 0, 0}, {2, 2, 2}, Motion::Static, "Water", true);
  SphereCollider& mover = w.Sphere("Mover", {-5, 0, 0}, 0.5f, Motion::Kinematic, "Animal");
  // Two frames are needed here because the first physics step falls in the second one. At x = -5
  // the sphere ends at -4.5, well short of the zone's face at -1.
  w.t.Step(2);
  EXPECT_THAT(w.journal, IsEmpty());

  mover.GetObject().SetPosition({0, 0, 0});
  w.t.Step(3);
  EXPECT_THAT(w.journal, ElementsAre("Zone:entered:Mover/Animal", "Mover:entered:Zone/Water"));

  // Drops the two enter lines, so that the last check sees the act's own events and would also
  // catch an enter that comes again.
  w.journal.clear();
  c.act(w, zone, mover);
  w.t.Step(c.framesAfter);
  EXPECT_THAT(w.journal, ElementsAreArray(c.expected));
}

// Combine crosses the nine rows with both trigger setups, giving 18 tests. A new row in the table
// is therefore run in both setups without further work.
INSTANTIATE_TEST_SUITE_P(Cases, TriggerLeaveTest,
                         ::testing::Combine(::testing::ValuesIn(kLeaveCases), ::testing::Bool()),
                         [](const auto& info) {
                           // The suffix keeps the two runs of one row apart, as GoogleTest needs
                           // unique test names. Row names must stay free of spaces and punctuation
                           // for the same reason.
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_OverlapOnly" : "_Manifolds");
                         });

// The overlap test must agree with the real surfaces, not the bounding boxes.
struct EdgeCase {
  const char* name;
  // The box reaches from -1 to 1 on each axis, so the distance that counts is from this point to
  // the nearest point of that box, compared with 0.5.
  glm::vec3 moverAt;  // sphere of radius 0.5 next to a 2 m trigger box at the origin
  bool inside;
};

// On the face, 1.45 - 0.5 = 0.95 lies inside the box's 1, while 1.56 - 0.5 = 1.06 misses it. At
// the corner, 1.4 is 0.4 away on three axes, a distance of about 0.69 and so apart, though the
// bounds overlap from 0.9. With 1.25 the distance is about 0.43, which touches.
const EdgeCase kEdgeCases[] = {
    {"FaceJustTouching", {1.45f, 0, 0}, true},
    {"FaceJustApart", {1.56f, 0, 0}, false},
    {"CornerInsideBoxBounds", {1.4f, 1.4f, 1.4f}, false},  // bounds overlap, shapes do not
    {"CornerTouching", {1.25f, 1.25f, 1.25f}, true},
};

class TriggerEdgeTest : public ::testing::TestWithParam<std::tuple<EdgeCase, bool>> {};

// The mover is created at its final place, so this also covers pairs that overlap from the first
// physics step, without a move into the zone.
TEST_P(TriggerEdgeTest, OverlapFollowsTheShapes) {
  const auto& [c, skipContacts] = GetParam();
  PhysicsSettings settings;
  settings.triggersSkipContacts = skipContacts;
  PhysicsWorld w(settings);
  w.Box("Zone", {0, 0, 0}, {2, 2, 2}, Motion::Static, "Water", true);
  w.Sphere("Mover", c.moverAt, 0.5f, Motion::Kinematic, "Animal");
  w.t.Step(3);
  // Either side's journal line counts as inside. The journal is printed on failure to show which
  // events came.
  EXPECT_EQ(!w.journal.empty(), c.inside) << ::testing::PrintToString(w.journal);
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerEdgeTest, ::testing::Combine(::testing::ValuesIn(kEdgeCases), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_OverlapOnly" : "_Manifolds");
                         });

// A callback that switches off or destroys things while events are being delivered.
class SwitchOffOnEnter : public Component {
 public:
  enum class What { OtherCollider, OwnObject, DestroyOther };
  explicit SwitchOffOnEnter(What what) : what_(what) {}
  // Sits on the zone in these tests, so other is the object that came in. It acts in the middle of
  // delivery, while further entries of the same step may still be waiting.
  void OnTriggerEntered(Object& other) override {
    switch (what_) {
      case What::OtherCollider: other.GetComponent<Collider>()->SetEnabled(false); break;
      case What::OwnObject: GetObject().SetActive(false); break;
      // Destroy leaves the object alive until later in the frame, so the other side can still be
      // told that it entered.
      case What::DestroyOther: GetWorld().Destroy(&other); break;
    }
  }

 private:
  What what_;
};

// Both movers overlap the zone from the start, so their entries fall in the same step. The leaves
// caused inside the callbacks must wait behind the entries: both pairs enter completely, then both
// leave in the same order.
TEST(TriggerCallbackTest, SwitchingOffTheOtherDuringEnteredStillTellsBothSidesEnteredFirst) {
  PhysicsWorld w;
  BoxCollider& zone = w.Box("Zone", {0, 0, 0}, {2, 2, 2}, Motion::Static, "Water", true);
  zone.GetObject().AddComponent<SwitchOffOnEnter>(SwitchOffOnEnter::What::OtherCollider);
  w.Sphere("Mover", {0, 0, 0}, 0.5f, Motion::Kinematic, "Animal");
  w.Sphere("Second", {0.2f, 0, 0}, 0.5f, Motion::Kinematic, "Animal");
  w.t.Step(2);
  EXPECT_THAT(w.journal, ElementsAre("Zone:entered:Mover/Animal", "Mover:entered:Zone/Water",
                                     "Zone:entered:Second/Animal", "Second:entered:Zone/Water",
                                     "Zone:left:Mover/Animal", "Mover:left:Zone/Water",
                                     "Zone:left:Second/Animal", "Second:left:Zone/Water"));
  w.journal.clear();
  // The movers still lie inside the zone, but their colliders are off. Five more frames show that
  // neither pair enters again nor leaves twice.
  w.t.Step(5);
  EXPECT_THAT(w.journal, IsEmpty());
}

// Here the zone itself goes away, so the entry waiting for Second has lost one of its sides and
// must be dropped. Second gets no leave either, because a leave without an enter would break the
// pairing.
TEST(TriggerCallbackTest, ZoneSwitchingItselfOffDropsItsOtherPendingEntries) {
  PhysicsWorld w;
  BoxCollider& zone = w.Box("Zone", {0, 0, 0}, {2, 2, 2}, Motion::Static, "Water", true);
  zone.GetObject().AddComponent<SwitchOffOnEnter>(SwitchOffOnEnter::What::OwnObject);
  w.Sphere("Mover", {0, 0, 0}, 0.5f, Motion::Kinematic, "Animal");
  w.Sphere("Second", {0.2f, 0, 0}, 0.5f, Motion::Kinematic, "Animal");
  w.t.Step(3);
  // The zone went away inside its first callback: the second pair never entered.
  EXPECT_THAT(w.journal, ElementsAre("Zone:entered:Mover/Animal", "Mover:entered:Zone/Water",
                                     "Zone:left:Mover/Animal", "Mover:left:Zone/Water"));
}

TEST(TriggerCallbackTest, DestroyingTheOtherInACallbackLeavesAtTheEndOfTheFrame) {
  PhysicsWorld w;
  BoxCollider& zone = w.Box("Zone", {0, 0, 0}, {2, 2, 2}, Motion::Static, "Attack", true);
  zone.GetObject().AddComponent<SwitchOffOnEnter>(SwitchOffOnEnter::What::DestroyOther);
  SphereCollider& beetle = w.Sphere("Beetle", {0, 0, 0}, 0.5f, Motion::Kinematic);
  // A weak handle that tests false once the object is gone. The beetle reference must not be used
  // after the step, as its collider is destroyed with the object.
  Ref<Object> ref(&beetle.GetObject());
  w.t.Step(2);  // the second frame of 1/60 s holds the first physics step
  EXPECT_FALSE(ref);
  EXPECT_THAT(w.journal, ElementsAre("Zone:entered:Beetle/Untagged", "Beetle:entered:Zone/Attack",
                                     "Zone:left:Beetle/Untagged", "Beetle:left:Zone/Attack"));
  // The zone's collider remains and the beetle's has been taken out of the physics world.
  EXPECT_EQ(w.physics.ColliderCount(), 1u);
}

// The two boxes share a centre, so they overlap fully. The empty journal comes from neither of
// them being able to move, not from distance.
TEST(TriggerCallbackTest, StaticTriggerAndStaticColliderNeverPair) {
  PhysicsWorld w;
  w.Box("Zone", {0, 0, 0}, {2, 2, 2}, Motion::Static, "Water", true);
  w.Box("Rock", {0, 0, 0}, {1, 1, 1});
  w.t.Step(3);
  EXPECT_THAT(w.journal, IsEmpty());
}

TEST(TriggerCallbackTest, ColliderUnderAMovingRigidBodyFollowsItIntoTriggers) {
  // The animal's attack collider is a child object with its own tag.
  PhysicsWorld w;
  // This box spans x from 2.5 to 3.5. With the animal at 0 the paw reaches 1.3. Once the animal is
  // at 1.5, the paw sits at 2.5 and overlaps, while the body ends at 2.0 and stays clear, so the
  // event can come only from the paw.
  w.Box("Beetle", {3, 0, 0}, {1, 1, 1}, Motion::Static, "Untagged", true);
  SphereCollider& body = w.Sphere("Animal", {0, 0, 0}, 0.5f, Motion::Kinematic, "Animal");
  auto paw = std::make_unique<Object>("Paw");
  paw->tag = "Attack";
  paw->SetLocalPosition({1, 0, 0});
  paw->AddComponent<SphereCollider>().radius = 0.3f;
  // The paw has no RigidBody of its own and moves with the body it is attached to. Ownership goes
  // to the world here, so paw is empty afterwards.
  w.t.world.Attach(std::move(paw), &body.GetObject());
  w.t.Step(2);
  EXPECT_THAT(w.journal, IsEmpty());
  body.GetObject().SetPosition({1.5f, 0, 0});
  w.t.Step(2);
  // The event names the paw and its own tag, not the animal that carries it. There is a single
  // line because the paw was built by hand, without the fixture's journal on its side.
  EXPECT_THAT(w.journal, ElementsAre("Beetle:entered:Paw/Attack"));
}

}  // namespace
}  // namespace jp::test
