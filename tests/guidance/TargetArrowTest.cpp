// The arrow to the current target: hidden while the target is on screen, at the
// edge on the target's side while it is off screen, and turned the right way
// round for a target behind the camera (whose projection comes out mirrored).
#include <gtest/gtest.h>

#include "game/guidance/TargetArrow.h"

namespace jp::test {
namespace {

TEST(TargetArrowPlacement, HidesOnScreenAndPointsFromTheEdgeOtherwise) {
  const glm::vec2 screen{1280, 720};
  const glm::vec2 low{50, 50}, high{1230, 670};
  struct Case {
    const char* what;
    glm::vec3 point;  // x, y in window pixels; z the depth, above 0 in front
    bool show;
    glm::vec2 at;
    float angle;
  } cases[] = {
      {"on screen", {900, 200, 10}, false, {}, 0},
      {"off to the right", {3000, 360, 10}, true, {1230, 360}, 0},
      {"off to the left, a little low", {-2000, 300, 10}, true, {50, 346.6f}, -178.7f},
      {"above", {640, 5000, 10}, true, {640, 670}, 90},
      {"behind, to the right: mirrored to the left", {200, 360, -10}, true, {1230, 360}, 0},
      {"straight behind", {640, 360, -10}, true, {640, 50}, -90},
  };
  for (const Case& c : cases) {
    const EdgeArrow arrow = PlaceEdgeArrow(c.point, screen, low, high);
    EXPECT_EQ(arrow.show, c.show) << c.what;
    if (!c.show || !arrow.show) continue;
    EXPECT_NEAR(arrow.position.x, c.at.x, 1) << c.what;
    EXPECT_NEAR(arrow.position.y, c.at.y, 1) << c.what;
    EXPECT_NEAR(arrow.angle, c.angle, 0.5f) << c.what;
  }
}

}  // namespace
}  // namespace jp::test
