// Effect bursts: they fly, fall and end, destroy their object, follow the
// quality preset's density, leave the game's random sequence alone, and the
// game's effect templates load and play.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/Content.h"
#include "engine/core/Object.h"
#include "engine/render/EffectBurst.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Textures.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

// Runs particle bursts in a simulated world and checks what is left of them after a known stretch
// of time. Burst puts an effect on a new object; a test then changes its fields and either calls
// Play or lets the next step start it. A Ref taken before stepping turns false once its object is
// destroyed, which is how the tests see an effect clean up after itself. The parameterised test
// does the same for effects loaded from templates.
class EffectTest : public ::testing::Test {
 protected:
  EffectBurst& Burst(glm::vec3 at = {0, 1, 0}) {
    Object& o = t.world.CreateObject("Burst");
    o.SetPosition(at);
    EffectBurst& fx = o.AddComponent<EffectBurst>();
    return fx;
  }
  TestWorld t;
};

TEST_F(EffectTest, ParticlesFlyOutFallAndTheObjectGoesWhenTheLastEnds) {
  EffectBurst& fx = Burst({0, 1, 0});
  fx.count = 10;
  fx.lifetime = 0.5f;
  fx.lifetimeJitter = 0;
  fx.spreadAngle = 0;  // straight up
  fx.speed = 4;
  fx.speedJitter = 0;
  fx.gravity = -10;
  fx.Play();
  Ref<Object> object(&fx.GetObject());
  ASSERT_EQ(fx.AliveCount(), 10);
  // By hand, y = 1 + 4 * 0.1 - 5 * 0.01 = 1.35 and the speed is 4 - 10 * 0.1 = 3, so both bounds
  // leave room for how the steps add up.
  t.Step(6);  // 0.1 s
  for (const Particle& p : fx.Particles()) {
    EXPECT_GT(p.position.y, 1.25f);            // rose
    EXPECT_LT(p.velocity.y, 4 - 10 * 0.09f);   // and slowed under gravity
    EXPECT_NEAR(p.position.x, 0, 1e-4f);
  }
  t.StepSeconds(0.5f);
  EXPECT_FALSE(object) << "the effect's object outlived its particles";
}

TEST_F(EffectTest, AKeptEffectStopsButStays) {
  EffectBurst& fx = Burst();
  fx.destroyWhenDone = false;
  fx.lifetime = 0.2f;
  fx.Play();
  Ref<Object> object(&fx.GetObject());
  t.StepSeconds(0.5f);
  ASSERT_TRUE(object);
  EXPECT_FALSE(fx.IsPlaying());
  EXPECT_EQ(fx.AliveCount(), 0);
}

TEST_F(EffectTest, StandsStillWhileTheGameIsPausedUnlessItRunsInRealTime) {
  EffectBurst& game = Burst();
  EffectBurst& ui = Burst();
  ui.useRealTime = true;
  // Starts both bursts, so that there are particles to compare once the time scale is 0.
  t.Step();
  t.world.time.SetTimeScale(0);
  const glm::vec3 gameAt = game.Particles()[0].position, uiAt = ui.Particles()[0].position;
  t.Step(5);
  EXPECT_EQ(game.Particles()[0].position, gameAt);
  EXPECT_NE(ui.Particles()[0].position, uiAt);
}

TEST_F(EffectTest, CountFollowsTheEffectDensityOfThePreset) {
  Quality quality;  // Low has density 0.5
  quality.SetQualityLevel(0);
  t.world.SetService<Quality>(&quality);
  EffectBurst& fx = Burst();
  fx.count = 21;
  fx.Play();
  // 21 * 0.5 = 10.5, which rounds up to 11.
  EXPECT_EQ(fx.AliveCount(), 11);
  fx.count = 1;  // never rounds an effect away entirely
  fx.Play();
  EXPECT_EQ(fx.AliveCount(), 1);
}

TEST_F(EffectTest, SpreadEmissionShowsParticlesOverTime) {
  EffectBurst& fx = Burst();
  fx.count = 11;
  fx.emitDuration = 1;
  // Longer than the test, so no early particle ends and drops out of the count.
  fx.lifetime = 5;
  fx.Play();
  auto shown = [&] {
    return std::count_if(fx.Particles().begin(), fx.Particles().end(), [](const Particle& p) { return p.delay <= 0; });
  };
  EXPECT_EQ(shown(), 1);
  t.StepSeconds(0.55f);
  // Delays spread evenly over 0 to 1 s lie 0.1 s apart, so by 0.55 s those from 0 to 0.5 s have
  // run out: six of eleven.
  EXPECT_EQ(shown(), 6);
}

TEST_F(EffectTest, LeavesTheGamesRandomSequenceAlone) {
  TestWorld other;
  Burst().count = 50;
  t.Step(3);
  // Both worlds start with the same sequence, so a number drawn by the burst would shift the next
  // value here.
  EXPECT_EQ(t.world.random.Range(0, 1000000), other.world.random.Range(0, 1000000));
}

class EffectTemplateTest : public ::testing::TestWithParam<const char*> {};

TEST_P(EffectTemplateTest, LoadsPlaysAndCleansUp) {
  const TextureLibrary textures;  // the effects draw with the engine's own textures
  ComponentRegistry registry;
  RegisterRenderTypes(registry, textures);
  // Without JP_SOURCE_DIR the test has to run from the folder that holds content.
  Content content(std::filesystem::path(std::getenv("JP_SOURCE_DIR") ? std::getenv("JP_SOURCE_DIR") : ".") / "content",
                  registry);
  std::string error;
  TemplateRef tmpl = content.LoadTemplate(std::string("templates/effects/") + GetParam() + ".json", error);
  ASSERT_TRUE(tmpl) << error;
  TestWorld t;
  Object* fx = t.world.Instantiate(*tmpl, {0, 1, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(fx, nullptr);
  Ref<Object> ref(fx);
  t.Step();
  ASSERT_NE(fx->GetComponent<EffectBurst>(), nullptr);
  EXPECT_GT(fx->GetComponent<EffectBurst>()->AliveCount(), 0);
  t.StepSeconds(6);
  EXPECT_FALSE(ref) << GetParam() << " never ended";
  EXPECT_TRUE(t.LogTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectTemplateTest,
                         ::testing::Values("pickup_sparkle", "coinbox_burst", "fruit_splash", "confetti"));

}  // namespace
}  // namespace jp::test
