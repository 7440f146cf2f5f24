// Ease formulas: exact ends, no jumps at the ends or the halfway join, and values from the formulas.
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace jp::test {
namespace {

TEST(EaseTest, EveryEaseRunsFromZeroToOneWithoutJumps) {
  for (const auto& [name, ease] : EaseNames()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(EaseAt(ease, 0), 0.0f);
    EXPECT_EQ(EaseAt(ease, 1), 1.0f);
    EXPECT_EQ(EaseAt(ease, -0.5f), 0.0f);  // out-of-range progress is clamped
    EXPECT_EQ(EaseAt(ease, 1.5f), 1.0f);
    // The exact ends must not hide a formula that misses them (the circular eases
    // are vertical at their ends, hence the small step).
    EXPECT_NEAR(EaseAt(ease, 1e-6f), 0.0f, 0.01f);
    EXPECT_NEAR(EaseAt(ease, 1 - 1e-6f), 1.0f, 0.01f);
    // The two halves of an in-out ease meet.
    EXPECT_NEAR(EaseAt(ease, 0.5f - 1e-6f), EaseAt(ease, 0.5f + 1e-6f), 0.01f);
  }
}

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

class EaseValueTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValueTest, MatchesTheFormula) {
  EXPECT_NEAR(EaseAt(GetParam().ease, GetParam().t), GetParam().expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, EaseValueTest,
    ::testing::Values(
        EaseCase{Ease::Linear, 0.3f, 0.3f},
        EaseCase{Ease::InQuad, 0.5f, 0.25f},                  // t^2
        EaseCase{Ease::OutQuad, 0.5f, 0.75f},
        EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
        EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
        EaseCase{Ease::InCubic, 0.5f, 0.125f},
        EaseCase{Ease::OutCubic, 0.5f, 0.875f},
        EaseCase{Ease::InOutCubic, 0.25f, 0.0625f},
        EaseCase{Ease::InQuart, 0.5f, 0.0625f},
        EaseCase{Ease::OutQuart, 0.5f, 0.9375f},
        EaseCase{Ease::InOutQuart, 0.75f, 0.96875f},
        EaseCase{Ease::InQuint, 0.5f, 0.03125f},
        EaseCase{Ease::InSine, 0.5f, 0.29289322f},            // 1 - cos(t pi / 2)
        EaseCase{Ease::OutSine, 0.5f, 0.70710678f},
        EaseCase{Ease::InOutSine, 0.25f, 0.14644661f},
        EaseCase{Ease::InExpo, 0.5f, 0.03125f},
        EaseCase{Ease::OutExpo, 0.5f, 0.96875f},
        EaseCase{Ease::InOutExpo, 0.25f, 0.015625f},
        EaseCase{Ease::InCirc, 0.5f, 0.13397460f},
        EaseCase{Ease::OutCirc, 0.5f, 0.86602540f},
        EaseCase{Ease::InOutCirc, 0.25f, 0.06698730f},
        EaseCase{Ease::InBack, 0.5f, -0.0876975f},            // dips below 0
        EaseCase{Ease::OutBack, 0.5f, 1.0876975f},            // overshoots 1
        EaseCase{Ease::InOutBack, 0.25f, -0.09968184f},
        EaseCase{Ease::InElastic, 0.5f, -0.015625f},
        EaseCase{Ease::OutElastic, 0.5f, 1.015625f},
        EaseCase{Ease::InOutElastic, 0.25f, 0.01196944f},
        EaseCase{Ease::OutBounce, 0.2f, 0.3025f},
        EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
        EaseCase{Ease::InBounce, 0.5f, 0.234375f},
        EaseCase{Ease::InOutBounce, 0.75f, 0.8828125f}));

}  // namespace
}  // namespace jp::test
