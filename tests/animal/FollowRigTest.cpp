// The follow rig: behind the animal on every switch-on, turned by drags and the
// right stick, damped while following, kept in front of walls and out of crowns.
#include "engine/animal/CameraDragArea.h"
#include "engine/animal/FollowRig.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "tests/animal/AnimalFixture.h"

namespace jp::test {
namespace {

class FollowRigTest : public ::testing::Test {
 protected:
  FollowRigTest() {
    w.Ground();
    lion = &w.Animal({0, 0, 0});
    lion->GetObject().SetEulerAngles({0, 90, 0});  // facing +X
    cameraObject = &w.t.world.CreateObject("MainCamera");
    cameraObject->AddComponent<Camera>();
    auto rigObject = std::make_unique<Object>("Rig");
    rig = &rigObject->AddComponent<FollowRig>();
    rig->target = &lion->GetObject();
    rig->camera = cameraObject;
    rig->distance = 6;
    rig->height = 2;
    rig->lookHeight = 1;
    w.t.world.Attach(std::move(rigObject));
  }
  // Where the rig puts the camera behind an animal at `p` facing along `forward`.
  glm::vec3 Behind(const glm::vec3& p, const glm::vec3& forward) const { return p + glm::vec3(0, 2, 0) - forward * 6.0f; }
  // A tree's crown: a ball only cameras keep out of.
  Object& Crown(const glm::vec3& centre, float radius) {
    auto o = std::make_unique<Object>("Crown");
    o->SetLocalPosition(centre);
    auto& ball = o->AddComponent<SphereCollider>();
    ball.radius = radius;
    ball.cameraOnly = true;
    return w.t.world.Attach(std::move(o));
  }

  AnimalWorld w;
  AnimalController* lion = nullptr;
  Object* cameraObject = nullptr;
  FollowRig* rig = nullptr;
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance, const char* what) {
  EXPECT_LT(glm::length(a - b), tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                           << ", " << b.y << ", " << b.z << ")";
}

TEST_F(FollowRigTest, StartsBehindTheAnimalAndRestartsThereWhenSwitchedOnAgain) {
  w.t.Step();
  ExpectNear(cameraObject->Position(), Behind({0, 0, 0}, {1, 0, 0}), 1e-3f, "first frame");
  EXPECT_GT(glm::dot(cameraObject->Forward(), glm::vec3(1, 0, 0)), 0.9f);  // looking at the animal

  // The player turns the camera away and the animal walks off to the side.
  rig->Turn(120);
  lion->SetMove({1, 0});
  w.t.StepSeconds(1.5f);
  lion->SetMove({0, 0});
  w.t.StepSeconds(0.5f);
  const glm::vec3 p = lion->GetObject().Position();
  const glm::vec3 f = lion->GetObject().Forward();
  ASSERT_GT(glm::length(Behind(p, f) - cameraObject->Position()), 2);

  // Off and on again (what the level does to restart the player camera): in
  // the very next frame the camera is straight behind, with no swing.
  rig->GetObject().SetActive(false);
  rig->GetObject().SetActive(true);
  w.t.Step();
  ExpectNear(cameraObject->Position(), Behind(lion->GetObject().Position(), f), 1e-3f, "after restart");
}

TEST_F(FollowRigTest, FollowsWithDampingAndCatchesUp) {
  w.t.Step();
  lion->GetObject().SetPosition({0, 0, 10});
  w.t.Step();
  const glm::vec3 target = Behind({0, 0, 10}, {1, 0, 0});
  const float gap = glm::length(cameraObject->Position() - target);
  EXPECT_GT(gap, 1);   // lags behind the jump...
  EXPECT_LT(gap, 10);  // ...but has begun to follow
  w.t.StepSeconds(1.5f);
  ExpectNear(cameraObject->Position(), target, 0.01f, "caught up");
}

TEST_F(FollowRigTest, DragsAndTheRightStickTurnIt) {
  auto area = std::make_unique<Object>("CameraMovePanel");
  CameraDragArea& drag = area->AddComponent<CameraDragArea>();
  w.t.world.Attach(std::move(area));
  rig->dragAreas = {Ref<CameraDragArea>(&drag)};
  rig->dragDegreesPerPixel = 0.5f;
  rig->damping = 0;
  w.t.Step();
  const float yaw0 = rig->Yaw();
  drag.PointerDown({100, 100});
  drag.PointerMove({140, 90});
  drag.PointerUp({160, 80}, true);
  w.t.Step();
  EXPECT_NEAR(rig->Yaw(), yaw0 + 30, 1e-3f);  // 60 pixels right
  w.input.QueueGamepadAxis("RightX", -1);
  w.t.StepSeconds(0.5f);
  EXPECT_NEAR(rig->Yaw(), yaw0 + 30 - rig->yawSpeed * 0.5f, 1.0f);
  // The camera sits where the yaw says, still looking at the animal.
  const float yaw = glm::radians(rig->Yaw());
  ExpectNear(cameraObject->Position(), glm::vec3(0, 2, 0) - glm::vec3(std::sin(yaw), 0, std::cos(yaw)) * 6.0f, 1e-3f,
             "turned");
}

TEST_F(FollowRigTest, ADragThatStartsInTheScreenRegionTurnsItAndOneOutsideDoesNot) {
  rig->dragRect = {0.5f, 0, 0.5f, 1};  // the right half of the window
  rig->dragDegreesPerPixel = 0.5f;
  w.t.Step();
  const float yaw0 = rig->Yaw();
  auto drag = [&](int finger, glm::vec2 from, float dx) {
    w.input.QueuePointer(finger, PointerPhase::Press, from);
    w.t.Step();
    for (int i = 1; i <= 4; ++i) {
      w.input.QueuePointer(finger, PointerPhase::Move, from + glm::vec2(dx * i / 4, 0));
      w.t.Step();
    }
    w.input.QueuePointer(finger, PointerPhase::Release, from + glm::vec2(dx, 0));
    w.t.Step();
  };
  drag(1, {1000, 300}, 40);  // right half: 20 degrees
  EXPECT_NEAR(rig->Yaw(), yaw0 + 20, 1e-3f);
  drag(2, {200, 300}, 40);   // left half, where the joystick is: nothing
  EXPECT_NEAR(rig->Yaw(), yaw0 + 20, 1e-3f);
}

TEST_F(FollowRigTest, WallBetweenCameraAndAnimalPullsTheCameraIn) {
  w.Box("Wall", {-3, 1.5f, 0}, {0.5f, 3, 10});  // behind the animal, which faces +X
  rig->damping = 0;
  w.t.Step();
  EXPECT_GT(cameraObject->Position().x, -3 + 0.25f);
  EXPECT_LT(cameraObject->Position().x, 0);
  EXPECT_EQ(rig->TargetOpacity(), 1);
}

// However close the wall behind the animal (which faces +X, its head at 1 m), the camera
// stays on the animal's side of it and at least its minimum distance from the head: it
// rises over the animal instead of entering it.
TEST_F(FollowRigTest, AWallBehindNeverPushesTheCameraIntoTheAnimal) {
  struct Case {
    const char* what;
    glm::vec3 wallCentre;
    glm::vec3 wallSize;
  };
  const Case cases[] = {
      {"far wall", {-4, 2, 0}, {0.4f, 4, 12}},
      {"wall at 2 m", {-2, 2, 0}, {0.4f, 4, 12}},
      {"wall at 1.2 m", {-1.2f, 2, 0}, {0.4f, 4, 12}},
      {"wall touching the tail", {-0.9f, 2, 0}, {0.4f, 4, 12}},
      {"tall wall at 1.2 m", {-1.2f, 10, 0}, {0.4f, 20, 12}},
      {"wall at an angle", {-1.3f, 2, -1.3f}, {0.4f, 4, 12}},
  };
  rig->damping = 0;
  rig->minDistance = 1.8f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object& wall = w.Box("Wall", c.wallCentre, c.wallSize, {0, c.wallCentre.z != 0 ? -45.0f : 0, 0});
    rig->Restart();
    w.t.StepSeconds(0.5f);
    const glm::vec3 head = lion->GetObject().Position() + glm::vec3(0, 1, 0);
    const glm::vec3 camera = cameraObject->Position();
    EXPECT_GE(glm::length(camera - head), 1.8f - 0.02f);
    // On the animal's side of the wall: the wall's plane through its centre, along its normal.
    glm::vec3 normal = wall.Rotation() * glm::vec3(1, 0, 0);
    if (glm::dot(head - c.wallCentre, normal) < 0) normal = -normal;
    EXPECT_GT(glm::dot(camera - c.wallCentre, normal), c.wallSize.x / 2);
    EXPECT_EQ(rig->TargetOpacity(), 1);
    w.t.world.Destroy(&wall);
    w.t.Step();
  }
}

// Boxed in under a low roof there is no room anywhere: the animal fades rather than filling
// the screen, and is drawn as before once the camera has room again.
TEST_F(FollowRigTest, WithNoRoomAnywhereTheAnimalFadesAndComesBack) {
  rig->damping = 0;
  MeshRenderer* part = &lion->GetObject().AddComponent<MeshRenderer>();
  std::vector<Object*> box = {&w.Box("Back", {-0.9f, 2, 0}, {0.4f, 4, 12}), &w.Box("Roof", {0, 2.1f, 0}, {12, 0.4f, 12})};
  w.t.StepSeconds(0.5f);
  EXPECT_LT(rig->TargetOpacity(), 1);
  EXPECT_EQ(part->material.blend, BlendMode::Transparent);
  EXPECT_LT(part->material.color.a, 1);

  for (Object* o : box) w.t.world.Destroy(o);
  w.t.StepSeconds(2);
  EXPECT_EQ(rig->TargetOpacity(), 1);
  EXPECT_EQ(part->material.blend, BlendMode::Opaque);
  EXPECT_EQ(part->material.color.a, 1);
}

// A tree's crown up where the camera rides, or between it and the animal's head: the camera
// keeps out of it as out of a wall (the leaves would fill the screen), while the animal walks
// under it, and through one that hangs low, as if it were not there.
TEST_F(FollowRigTest, KeepsOutOfCrownsThatTheAnimalWalksThrough) {
  struct Case {
    const char* what;
    glm::vec3 centre;
    float radius;
  };
  const Case cases[] = {
      {"round the camera's place", {-5.5f, 2.4f, 0}, 1.4f},
      {"in front of the camera", {-3, 2.3f, 0.3f}, 1.2f},
  };
  rig->damping = 0;
  const glm::vec3 head{0, 1, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object& crown = Crown(c.centre, c.radius);
    rig->Restart();
    w.t.StepSeconds(0.2f);
    const glm::vec3 camera = cameraObject->Position();
    EXPECT_GT(glm::length(camera - c.centre), c.radius + 0.2f) << "the camera is in the leaves";
    EXPECT_GT(camera.x, c.centre.x) << "the leaves hide the animal";
    EXPECT_GE(glm::length(camera - head), rig->minDistance - 0.02f);
    EXPECT_EQ(rig->TargetOpacity(), 1);
    w.t.world.Destroy(&crown);
    w.t.Step();
  }

  Crown({0, 3, 0}, 1.6f);  // overhead
  Crown({3, 1, 0}, 1.2f);  // on the way, at body height
  lion->SetMove({0, 1});   // ahead, along +X
  w.t.StepSeconds(3.5f);
  EXPECT_GT(lion->GetObject().Position().x, 6);
  EXPECT_NEAR(lion->GetObject().Position().y, 0, 0.01f);
}

// Left alone while the animal walks on ahead (here a little to the right of the view), the
// camera swings round behind it; an animal walking sideways is left where the player put
// the camera, since settling behind it would make it walk in circles.
TEST_F(FollowRigTest, SettlesBehindAnAnimalWalkingAheadButNotSideways) {
  w.t.Step();
  const float yaw0 = rig->Yaw();
  lion->SetMove({1, 0});
  w.t.StepSeconds(3);
  EXPECT_NEAR(std::remainder(rig->Yaw() - yaw0, 360.0f), 0, 0.5f) << "sideways: no settling";

  lion->SetMove({0.5f, 1});
  w.t.StepSeconds(4);
  const float behind = std::remainder(YawOf(lion->GetObject().Forward()) - rig->Yaw(), 360.0f);
  EXPECT_GT(std::remainder(rig->Yaw() - yaw0, 360.0f), 15) << "ahead: swung round to the right";
  EXPECT_GE(behind, 0) << "towards the animal's heading, never past it";
  EXPECT_LT(behind, 27);
}

}  // namespace
}  // namespace jp::test
