// Cameras: world-to-screen points, screen-to-world rays, and which camera renders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

// Places cameras in a test world and checks the mapping from world points to pixels, the mapping
// back from pixels to rays, and the choice of the camera that renders. MakeCamera supplies the
// cameras for the projection tests, and the parameterized suite runs one table of poses through
// WorldToScreenPoint. The ray tests feed such results back through ScreenPointToRay, so the two
// directions must agree. The selection tests change priority, enabled state and object activity,
// then ask FindActiveCamera again.
class CameraTest : public ::testing::Test {
 protected:
  // The 1920 by 1080 size gives the 16/9 aspect that the expected pixels are worked out from. It
  // counts as long as the world has no ScreenSize service.
  Camera& MakeCamera(glm::vec3 position, glm::vec3 euler, float fov = 60) {
    Object& o = t.world.CreateObject("Camera");
    o.SetPosition(position);
    o.SetEulerAngles(euler);
    Camera& cam = o.AddComponent<Camera>();
    cam.fieldOfView = fov;
    cam.pixelSize = {1920, 1080};
    return cam;
  }
  TestWorld t;
};

// One camera pose and one world point with its expected screen position; what also becomes the
// test's name, so it must stay unique once punctuation is replaced.
struct ScreenCase {
  const char* what;
  glm::vec3 cameraPosition;
  glm::vec3 cameraEuler;
  glm::vec3 world;
  glm::vec3 screen;  // x, y pixels (origin bottom-left, y up), z metres in front
};

class WorldToScreenTest : public CameraTest, public ::testing::WithParamInterface<ScreenCase> {};

// tan(30°) = 0.57735: at 10 m a 60° camera sees 5.7735 m above and below the
// centre, and 16/9 of that to the sides.
TEST_P(WorldToScreenTest, MapsWorldPointsToPixels) {
  const ScreenCase& c = GetParam();
  Camera& cam = MakeCamera(c.cameraPosition, c.cameraEuler);
  const glm::vec3 s = cam.WorldToScreenPoint(c.world);
  EXPECT_NEAR(s.x, c.screen.x, 0.05f) << c.what;
  EXPECT_NEAR(s.y, c.screen.y, 0.05f) << c.what;
  EXPECT_NEAR(s.z, c.screen.z, 1e-3f) << c.what;
}

// Half way up and left, at 5 m: the view reaches 5 * 0.57735 = 2.88675 m up and 5.132 m sideways.
// The point at y 1.443376 is half of the first, giving 540 + 270 = 810, and x -2.566001 is half of
// the second, giving 960 - 480 = 480.
INSTANTIATE_TEST_SUITE_P(
    Points, WorldToScreenTest,
    ::testing::Values(
        ScreenCase{"straight ahead is the centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {960, 540, 10}},
        ScreenCase{"the top edge of the view", {0, 0, 0}, {0, 0, 0}, {0, 5.773503f, 10}, {960, 1080, 10}},
        ScreenCase{"the bottom edge", {0, 0, 0}, {0, 0, 0}, {0, -5.773503f, 10}, {960, 0, 10}},
        ScreenCase{"world +X is screen right", {0, 0, 0}, {0, 0, 0}, {5.773503f * 16 / 9, 0, 10}, {1920, 540, 10}},
        ScreenCase{"half way up and left", {0, 0, 0}, {0, 0, 0}, {-2.566001f, 1.443376f, 5}, {480, 810, 5}},
        ScreenCase{"a moved camera", {3, 2, -4}, {0, 0, 0}, {3, 2, 6}, {960, 540, 10}},
        ScreenCase{"a camera turned to +X", {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, {960, 540, 10}},
        ScreenCase{"turned to +X, then -Z is on the right", {0, 0, 0}, {0, 90, 0}, {10, 0, -5.773503f * 16 / 9}, {1920, 540, 10}},
        ScreenCase{"a camera looking down 90 degrees", {0, 10, 0}, {90, 0, 0}, {0, 0, 0}, {960, 540, 10}},
        ScreenCase{"looking down, +Z is screen up", {0, 10, 0}, {90, 0, 0}, {0, 0, 5.773503f}, {960, 1080, 10}}),
    [](const auto& info) {
      std::string name = info.param.what;
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so spaces,
      // commas and signs become underscores. The cast is needed because isalnum is undefined for
      // negative char values.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepth) {
  Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  // The sign of z is what tells a point behind the camera from one in front; x and y are not
  // checked for such points.
  EXPECT_LT(cam.WorldToScreenPoint({0, 0, -5}).z, 0);
  EXPECT_LT(cam.WorldToScreenPoint({1, 1, -5}).z, 0);
}

TEST_F(CameraTest, ScreenPointsAreOverTheWindowSizeTheUiUses) {
  Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  cam.pixelSize = {1280, 720};  // what a renderer of that size sets
  // 1280 by 720 is still 16/9, so the same world point stays on the right edge, now at pixel 1280.
  EXPECT_NEAR(cam.WorldToScreenPoint({5.773503f * 16 / 9, 5.773503f, 10}).x, 1280, 0.05f);
  ScreenSize screen{2400, 1080};  // a wider window: the service wins
  t.world.SetService<ScreenSize>(&screen);
  // The field of view is vertical, so a wider window keeps the 5.773503 m half height and
  // stretches the half width to 5.773503 * 2400 / 1080 = 12.83 m.
  const glm::vec3 corner{5.773503f * 2400 / 1080, 5.773503f, 10};
  const glm::vec3 s = cam.WorldToScreenPoint(corner);
  EXPECT_NEAR(s.x, 2400, 0.05f);
  EXPECT_NEAR(s.y, 1080, 0.05f);
  // With the camera at the origin, the direction to the corner is the normalized corner itself;
  // the dot product of two unit vectors nears 1 as they line up.
  EXPECT_GT(glm::dot(cam.ScreenPointToRay({2400, 1080, 0}).direction, glm::normalize(corner)), 0.99999f);
}

TEST_F(CameraTest, ScreenRaysGoThroughTheWorldPointsThatMapThere) {
  // A shifted, pitched and yawed camera with a 55 degree view makes an error in any of these steps
  // show up, which an unrotated camera at the origin could hide.
  Camera& cam = MakeCamera({2, 5, -8}, {25, -30, 0}, 55);
  cam.nearClip = 0.3f;
  for (glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(-4, 1, 3), glm::vec3(6, -2, 10), glm::vec3(2, 5.2f, 0)}) {
    const glm::vec3 screen = cam.WorldToScreenPoint(world);
    // The round trip is meaningful for points in front of the camera, so a point behind it ends
    // the test here.
    ASSERT_GT(screen.z, 0);
    const CameraRay ray = cam.ScreenPointToRay(screen);
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-4f);
    // The ray starts on the near plane and passes through the world point.
    EXPECT_NEAR(glm::dot(ray.origin - cam.GetObject().Position(), cam.GetObject().Forward()), 0.3f, 1e-3f);
    // Measured from the ray's own origin rather than the camera position, since the ray begins 0.3
    // m deep in the view.
    const glm::vec3 toPoint = glm::normalize(world - ray.origin);
    EXPECT_GT(glm::dot(toPoint, ray.direction), 0.99999f) << world.x << "," << world.y << "," << world.z;
  }
}

TEST_F(CameraTest, TheCentreRayIsTheCameraForward) {
  Camera& cam = MakeCamera({0, 3, 0}, {30, 45, 0});
  const CameraRay ray = cam.ScreenPointToRay({960, 540, 0});
  EXPECT_GT(glm::dot(ray.direction, cam.GetObject().Forward()), 0.99999f);
}

TEST_F(CameraTest, TheLiveCameraOfHighestPriorityRenders) {
  EXPECT_EQ(FindActiveCamera(t.world), nullptr);
  Camera& low = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera& high = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera& same = MakeCamera({0, 0, 0}, {0, 0, 0});
  low.priority = -1;
  high.priority = 5;
  // With priorities -1, 5 and 5, switching off high hands over to same, and switching off same as
  // well leaves low.
  same.priority = 5;  // a tie goes to the first found
  EXPECT_EQ(FindActiveCamera(t.world), &high);
  high.SetEnabled(false);  // a camera component switched off
  EXPECT_EQ(FindActiveCamera(t.world), &same);
  same.GetObject().SetActive(false);  // a camera object switched off
  EXPECT_EQ(FindActiveCamera(t.world), &low);
  high.SetEnabled(true);
  EXPECT_EQ(FindActiveCamera(t.world), &high);
}

// The second world's camera has priority 100, so it would beat mine if the lookup were shared
// between worlds.
TEST_F(CameraTest, EachWorldFindsOnlyItsOwnCamerasAndAFreedWorldLeavesNoneBehind) {
  Camera& mine = MakeCamera({0, 0, 0}, {0, 0, 0});
  {
    TestWorld other;
    Camera& theirs = other.world.CreateObject("Other").AddComponent<Camera>();
    theirs.priority = 100;
    EXPECT_EQ(FindActiveCamera(other.world), &theirs);
    EXPECT_EQ(FindActiveCamera(t.world), &mine);
  }  // freed without quitting: no switch-off callbacks
  // Asked again after the other world is gone, because a leftover entry for its camera would be a
  // dangling pointer with the higher priority.
  EXPECT_EQ(FindActiveCamera(t.world), &mine);
  mine.GetObject().SetActive(false);
  EXPECT_EQ(FindActiveCamera(t.world), nullptr);
}

}  // namespace
}  // namespace jp::test
