// The follow rig: behind the animal on every switch-on, turned by drags and the
// right stick, damped while following, kept in front of walls.
#include "engine/animal/CameraDragArea.h"
#include "engine/animal/FollowRig.h"
#include "engine/render/Camera.h"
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
}

}  // namespace
}  // namespace jp::test
