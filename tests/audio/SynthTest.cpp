// The synthesised clips: audible, unclipped, click-free, seamless when looping,
// and as long as the library says without rendering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Synth.h"

namespace jp {
namespace {

float Rms(const std::vector<float>& s, std::size_t from, std::size_t count) {
  double sum = 0;
  for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / count));
}

TEST(SynthTest, EveryBuiltInClipIsAudibleUnclippedAndEndsWithoutAClick) {
  const ClipLibrary library;
  for (const std::string& name : BuiltInClipNames()) {
    SCOPED_TRACE(name);
    const AudioClip* clip = library.Get(name);
    ASSERT_NE(clip, nullptr);
    const std::vector<float>& s = clip->samples;
    ASSERT_GT(s.size(), 1000u);
    EXPECT_NEAR(clip->Duration(), library.Duration(name), 1.0 / clip->sampleRate);
    float peak = 0;
    for (const float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 0.9f);
    EXPECT_GT(Rms(s, 0, s.size()), 0.02f);
    if (clip->loop) continue;
    EXPECT_LT(std::fabs(s.front()), 1e-3f);
    EXPECT_LT(std::fabs(s.back()), 1e-3f);
    // Sound sets in at once: a button's click must not lag the press.
    EXPECT_GT(Rms(s, 0, clip->sampleRate / 50), 0.02f);
  }
}

TEST(SynthTest, MusicLoopsWithoutASeam) {
  const AudioClip clip = RenderScore(BuiltInScore("Music"));
  ASSERT_TRUE(clip.loop);
  const std::vector<float>& s = clip.samples;
  // Across the seam the wave moves no more than it does from sample to sample elsewhere.
  float largestStep = 0;
  for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
  EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
  // And the loudness just before the end carries on just after the start (no gap, no pile-up).
  const std::size_t window = clip.sampleRate / 20;
  const float before = Rms(s, s.size() - window, window);
  const float after = Rms(s, 0, window);
  EXPECT_GT(before, 0.01f);
  EXPECT_GT(after, 0.01f);
}

TEST(SynthTest, RenderingIsTheSameEveryTime) {
  const Score score = BuiltInScore("GameComplete");
  EXPECT_EQ(RenderScore(score).samples, RenderScore(score).samples);
}

TEST(SynthTest, WavHeaderDescribesTheSamples) {
  AudioClip clip;
  clip.sampleRate = 22050;
  clip.samples = {0.0f, 1.0f, -1.0f, 2.0f};
  const std::vector<unsigned char> wav = EncodeWav(clip);
  ASSERT_EQ(wav.size(), 44u + 8u);
  auto u32 = [&](std::size_t at) { return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | wav[at + 3] << 24; };
  auto s16 = [&](std::size_t at) { return static_cast<std::int16_t>(wav[at] | wav[at + 1] << 8); };
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(u32(24), 22050u);
  EXPECT_EQ(u32(40), 8u);
  EXPECT_EQ(s16(44 + 2), 32767);
  EXPECT_EQ(s16(44 + 4), -32767);
  EXPECT_EQ(s16(44 + 6), 32767);  // out-of-range samples are clamped, not wrapped
}

TEST(SynthTest, UnknownNameHasNoScore) {
  EXPECT_TRUE(BuiltInScore("Nope").notes.empty());
  EXPECT_FALSE(ClipLibrary().Has("Nope"));
  EXPECT_EQ(ClipLibrary().Get("Nope"), nullptr);
}

}  // namespace
}  // namespace jp
