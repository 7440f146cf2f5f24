// The guide path's stripes: the texture offset follows game time at the scroll speed.
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "game/guidance/MovePathTexture.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

TEST(MovePathTexture, TheOffsetFollowsGameTimeAtTheScrollSpeedAndStandsStillWhilePaused) {
  for (float speed : {-0.5f, 1.25f}) {
    SCOPED_TRACE(speed);
    TestWorld t;
    t.StepSeconds(2);  // the game has been running before the line appears
    Object& line = t.world.CreateObject("Path");
    LineRenderer& renderer = line.AddComponent<LineRenderer>();
    MovePathTexture& mover = line.AddComponent<MovePathTexture>();
    if (speed != -0.5f) mover.scrollSpeed = speed;
    const auto offset = [&] { return renderer.material.GetTextureOffset("_MainTex"); };

    t.StepSeconds(0.5f);
    const double time = t.world.time.GameTime();
    EXPECT_FLOAT_EQ(offset().x, static_cast<float>(time * speed));
    EXPECT_EQ(offset().y, 0);

    t.world.time.SetTimeScale(0);
    t.StepSeconds(1);
    EXPECT_FLOAT_EQ(offset().x, static_cast<float>(time * speed));
    t.world.time.SetTimeScale(1);
    t.Step();
    EXPECT_FLOAT_EQ(offset().x, static_cast<float>(t.world.time.GameTime() * speed));
  }
}

}  // namespace
}  // namespace jp::test
