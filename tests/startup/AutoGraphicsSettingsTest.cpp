// Automatic graphics quality: the device table, the preset and frame rate each
// level sets, the exact log lines, and the 10-second frame-rate check.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/render/Quality.h"
#include "engine/render/SystemInfo.h"
#include "game/startup/AutoGraphicsSettings.h"
#include "game/startup/StartupTypes.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

using ::testing::ElementsAre;
using Level = AutoGraphicsSettings::QualityLevel;

// Six presets, so that "preset 2", "the last preset" and "preset 0" are all different.
std::vector<QualityPreset> SixPresets() {
  std::vector<QualityPreset> presets;
  for (const char* name : {"P0", "P1", "P2", "P3", "P4", "P5"}) presets.push_back({name});
  return presets;
}

class AutoGraphicsTest : public ::testing::Test {
 protected:
  AutoGraphicsTest() : quality(SixPresets()) {
    quality.SetQualityLevel(1);  // neither of the levels' presets, so a change shows
    quality.targetFrameRate = 0;
    t.world.SetService<Quality>(&quality);
    t.world.SetService<SystemInfo>(&device);
  }
  AutoGraphicsSettings& Spawn() {
    return t.world.CreateObject("GraphicsSettings").AddComponent<AutoGraphicsSettings>();
  }
  // Runs frames until the start routine has applied its level (0.5 s of game time).
  void StepUntilApplied() {
    for (int i = 0; i < 200 && quality.targetFrameRate == 0; ++i) t.Step();
  }

  TestWorld t;
  Quality quality;
  SystemInfo device{8000, 8, "Unlisted GPU"};
};

struct DeviceCase {
  const char* what;
  SystemInfo device;
  Level level;
  int preset;  // of six
  int frameRate;
};

class DetectTest : public AutoGraphicsTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DetectTest, PicksTheLevelAndAppliesItsPresetAndFrameRate) {
  const DeviceCase& c = GetParam();
  device = c.device;
  AutoGraphicsSettings& settings = Spawn();
  StepUntilApplied();
  EXPECT_EQ(settings.DetectQualityLevel(), c.level);
  EXPECT_EQ(quality.GetQualityLevel(), c.preset);
  EXPECT_EQ(quality.targetFrameRate, c.frameRate);
  const std::string name(AutoGraphicsSettings::LevelName(c.level));
  EXPECT_THAT(t.LogTexts(), ElementsAre("Applied Quality: " + name, "Graphics set to: " + name));
}

INSTANTIATE_TEST_SUITE_P(
    Devices, DetectTest,
    ::testing::Values(
        DeviceCase{"memory at the low bound", {2000, 8, "Unlisted GPU"}, Level::Low, 0, 30},
        DeviceCase{"memory just above it", {2001, 8, "Unlisted GPU"}, Level::Medium, 2, 45},
        DeviceCase{"mid memory", {3000, 8, "Unlisted GPU"}, Level::Medium, 2, 45},
        DeviceCase{"memory at the middle bound", {4000, 8, "Unlisted GPU"}, Level::Medium, 2, 45},
        DeviceCase{"common chip keeps a big phone at Medium", {6000, 8, "Adreno 740"}, Level::Medium, 2, 45},
        DeviceCase{"weak chip wins over common", {6000, 8, "Adreno 330"}, Level::Low, 0, 30},
        DeviceCase{"chip names are matched in lower case", {6000, 8, "PowerVR Rogue GE8320"}, Level::Low, 0, 30},
        DeviceCase{"old Mali is weak", {6000, 8, "Mali-400 MP"}, Level::Low, 0, 30},
        DeviceCase{"newer Mali is common", {6000, 8, "Mali-G78"}, Level::Medium, 2, 45},
        // Software renderers of a desktop without a graphics chip, on a machine that is otherwise strong.
        DeviceCase{"llvmpipe is the weakest", {32000, 16, "llvmpipe (LLVM 15.0.6, 256 bits)"}, Level::Low, 0, 30},
        DeviceCase{"SwiftShader is the weakest", {32000, 16, "Google SwiftShader"}, Level::Low, 0, 30},
        DeviceCase{"a software rasterizer is the weakest", {32000, 16, "Software Rasterizer"}, Level::Low, 0, 30},
        DeviceCase{"Tegra is common", {6000, 8, "NVIDIA Tegra X1"}, Level::Medium, 2, 45},
        DeviceCase{"four processors are too few", {6000, 4, "Unlisted GPU"}, Level::Low, 0, 30},
        DeviceCase{"five processors are enough", {6000, 5, "Unlisted GPU"}, Level::High, 5, 60},
        DeviceCase{"unlisted chip, big memory", {6000, 8, "Unlisted GPU"}, Level::High, 5, 60},
        DeviceCase{"empty chip name is neither weak nor common", {6000, 8, ""}, Level::High, 5, 60}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(AutoGraphicsTest, WaitsHalfASecondOfGameTimeBeforeChoosing) {
  t.world.time.SetFixedDelta(1.0f / 16);
  Spawn();
  t.Step(8);  // first run on frame 1 at 1/16 s, then 7/16 s of waiting
  EXPECT_TRUE(t.LogTexts().empty());
  t.world.time.SetTimeScale(0);
  t.Step(10);  // a paused game does not get there
  EXPECT_TRUE(t.LogTexts().empty());
  t.world.time.SetTimeScale(1);
  t.Step();
  EXPECT_THAT(t.LogTexts(), ElementsAre("Applied Quality: High", "Graphics set to: High"));
}

// The check over 10 s: 160 frames of 1/16 s (exact in binary) reach 10 s exactly;
// paused frames in between count as frames but add no time.
struct FpsCase {
  int pausedFrames;
  std::vector<std::string> afterStart;  // log lines after the two start lines
  int preset;
  int frameRate;
};

class FrameRateCheckTest : public AutoGraphicsTest, public ::testing::WithParamInterface<FpsCase> {};

TEST_P(FrameRateCheckTest, DropsToLowOnlyBelowTwentyFiveFramesPerSecond) {
  t.world.time.SetFixedDelta(1.0f / 16);
  Spawn();
  StepUntilApplied();
  ASSERT_EQ(quality.GetQualityLevel(), 5);
  // The check counted its first frame in the frame that applied the level.
  t.Step(59);
  t.world.time.SetTimeScale(0);
  t.Step(GetParam().pausedFrames);
  t.world.time.SetTimeScale(1);
  t.Step(100);  // 160 timed frames in all
  t.Step();     // the loop sees 10 s and reports
  std::vector<std::string> expected{"Applied Quality: High", "Graphics set to: High"};
  expected.insert(expected.end(), GetParam().afterStart.begin(), GetParam().afterStart.end());
  EXPECT_EQ(t.LogTexts(), expected);
  EXPECT_EQ(quality.GetQualityLevel(), GetParam().preset);
  EXPECT_EQ(quality.targetFrameRate, GetParam().frameRate);
  t.StepSeconds(20);  // the check runs once: nothing more is written
  EXPECT_EQ(t.LogTexts(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Averages, FrameRateCheckTest,
    ::testing::Values(
        FpsCase{0, {"Average FPS over 10s: 16", "Low average FPS detected! Switching to Low Quality.",
                    "Applied Quality: Low"}, 0, 30},
        FpsCase{89, {"Average FPS over 10s: 24.9", "Low average FPS detected! Switching to Low Quality.",
                     "Applied Quality: Low"}, 0, 30},
        FpsCase{90, {"Average FPS over 10s: 25"}, 5, 60},
        FpsCase{440, {"Average FPS over 10s: 60"}, 5, 60}));

TEST_F(AutoGraphicsTest, WarningIsAWarningAndTheRestAreInfoLines) {
  t.world.time.SetFixedDelta(1.0f / 16);
  Spawn();
  t.StepSeconds(12);
  const auto& lines = t.world.log.Lines();
  ASSERT_EQ(lines.size(), 5u);
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].level, i == 3 ? LogLevel::Warning : LogLevel::Info) << lines[i].text;
}

TEST_F(AutoGraphicsTest, RegistersUnderItsSceneName) {
  ComponentRegistry registry;
  RegisterStartupTypes(registry);
  const ComponentTypeInfo* info = registry.Find("AutoGraphicsSettings");
  ASSERT_NE(info, nullptr);
  EXPECT_NE(dynamic_cast<AutoGraphicsSettings*>(info->create().get()), nullptr);
}

}  // namespace
}  // namespace jp::test
