// Synthesis from scores, and the clip library: lengths known without
// rendering, names refused twice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Synth.h"
#include "tests/audio/TestClips.h"

namespace jp {
namespace {

// Checks that scores render repeatably and fade out by their stated length, and that the library
// answers by name and refuses bad additions. The tests build scores with OneShot, which sets the
// length from the notes, or start from the five clips of TestClips. Rendering is compared sample
// for sample, without tolerance, so any noise in an instrument must repeat exactly from one call
// to the next.
TEST(SynthTest, RenderingIsTheSameEveryTime) {
  const Score score = test::OneShot("Shake", {{0, Instrument::Shaker, 0, 1}, {0.1, Instrument::SlitDrum, MidiToHz(45), 1}});
  EXPECT_EQ(RenderScore(score).samples, RenderScore(score).samples);
}

TEST(SynthTest, AOneShotLastsUntilItsLastNoteHasRungOut) {
  // The later note is listed first, so a length taken from the last entry in the list would cut
  // the bell off.
  const Score score = test::OneShot("Late", {{0.5, Instrument::Bell, MidiToHz(90), 1}, {0, Instrument::Marimba, MidiToHz(60), 1}});
  const double bell = 0.5 + RingTime(Instrument::Bell, MidiToHz(90));
  EXPECT_GT(score.length, std::max(bell, RingTime(Instrument::Marimba, MidiToHz(60))));
  const AudioClip clip = RenderScore(score);
  EXPECT_LT(std::fabs(clip.samples.back()), 1e-3f);  // rung out, not cut off
}

TEST(ClipLibraryTest, KnowsALengthWithoutRenderingAndNothingOfAnUnknownName) {
  const ClipLibrary clips = test::TestClips();
  EXPECT_THAT(clips.Names(), ::testing::ElementsAre("Button", "Coin", "GameComplete", "GameOver", "Music"));
  // The length given to the score, not one worked out from its notes: four beats of 0.6 s make
  // 2.4, though the last note starts at 1.8.
  EXPECT_FLOAT_EQ(clips.Duration("Music"), 2.4f);
  EXPECT_TRUE(clips.Loops("Music"));
  const AudioClip* button = clips.Get("Button");
  ASSERT_NE(button, nullptr);
  // A rendered clip holds whole samples, so its length may differ from the score's by up to one
  // sample, about 0.00002 s at 44100 Hz.
  EXPECT_NEAR(button->Duration(), clips.Duration("Button"), 1.0 / button->sampleRate);
  EXPECT_FALSE(clips.Has("Nope"));
  EXPECT_EQ(clips.Get("Nope"), nullptr);
  EXPECT_EQ(clips.Duration("Nope"), 0.0f);
}

TEST(ClipLibraryTest, RefusesANameTwiceAndANamelessClip) {
  struct Case {
    const char* what;
    std::function<void(ClipLibrary&)> add;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"a score under a taken name", [](ClipLibrary& c) { c.Add(test::OneShot("Button", {})); },
       "clip \"Button\" is registered twice"},
      {"samples under a taken name", [](ClipLibrary& c) { c.Add(AudioClip{"Music", 44100, {0.0f}}); },
       "clip \"Music\" is registered twice"},
      {"no name", [](ClipLibrary& c) { c.Add(Score{}); }, "a clip needs a name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClipLibrary clips = test::TestClips();
    try {
      c.add(clips);
      // Without this, an Add that accepts the clip would let the case pass unseen.
      ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace jp
