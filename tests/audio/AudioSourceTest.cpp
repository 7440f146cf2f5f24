// Audio sources: their own clip, paused and stopped, timed in real time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "tests/audio/AudioFixture.h"

namespace jp::test {
namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  // The object is switched off while the component is added and filled in, since playOnAwake acts
  // at the moment of switching on. On an active object that moment would come before the clip and
  // the flag were set.
  AudioSource& MakeSource(const std::string& clip, bool playOnAwake = false) {
    Object& object = f.t.world.CreateObject("Cash");
    object.SetActive(false);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.clip = clip;
    source.playOnAwake = playOnAwake;
    object.SetActive(true);
    return source;
  }
  // Frames of TestWorld::kDelta covering `seconds`.
  static int Frames(double seconds) { return static_cast<int>(seconds / TestWorld::kDelta) + 1; }

  AudioFixture f;
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthOfRealTimeEvenWithGameTimeStopped) {
  AudioSource& source = MakeSource("Coin");
  const float length = f.clips.Duration("Coin");
  ASSERT_GT(length, 0.1f);
  f.t.world.time.SetTimeScale(0);  // the cash effect lands pieces while the game is paused
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  // Frames rounds down and adds one. For a clip lasting 10.5 frames it gives 11, so this runs 9
  // frames, short of the end, and the 3 below make 12, past it.
  f.t.Step(Frames(length) - 2);
  EXPECT_TRUE(source.IsPlaying());
  f.t.Step(3);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PausedTimeDoesNotCountAndPlayAgainStartsOver) {
  AudioSource& source = MakeSource("Coin");
  const float length = f.clips.Duration("Coin");
  source.Play();
  // Take a clip of 21 frames. 11 are played here, the 43 during the pause do not count, 8 more
  // make 19 and it still sounds, and the last 11 pass the end. Had the pause counted, the source
  // would be finished at UnPause.
  f.t.Step(Frames(length / 2));
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  f.t.Step(Frames(length * 2));
  source.UnPause();
  EXPECT_TRUE(source.IsPlaying());
  f.t.Step(Frames(length / 2) - 3);
  EXPECT_TRUE(source.IsPlaying());
  f.t.Step(Frames(length / 2));
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  // One voice for each Play; resuming with UnPause carries on the first voice and starts none.
  EXPECT_EQ(f.backend.Names(PlayKind::Voice).size(), 2u);
}

TEST_F(AudioSourceTest, SwitchingOffStopsAndPlayOnAwakePlaysAtEachSwitchOn) {
  AudioSource& source = MakeSource("Coin", /*playOnAwake=*/true);
  EXPECT_TRUE(source.IsPlaying());
  source.GetObject().SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  source.GetObject().SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
  // The first voice comes from the switch-on inside MakeSource, the second from switching on again
  // here.
  EXPECT_EQ(f.backend.Names(PlayKind::Voice).size(), 2u);
}

TEST_F(AudioSourceTest, IgnoresTheSoundSettingWhichItsCallerChecks) {
  f.store->SetString("Sound", "Off");
  AudioSource& source = MakeSource("Coin");
  // AudioPlayer::PlaySound would stay silent with this setting. A source plays regardless, so code
  // that calls Play has to check the setting itself.
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, LoopingSourcePlaysUntilStopped) {
  AudioSource& source = MakeSource("Button");
  source.loop = true;
  source.Play();
  // Three clip lengths pass, so a source that played only once would have ended long before the
  // check.
  f.t.Step(Frames(f.clips.Duration("Button") * 3));
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, EmptyOrUnknownClipPlaysNothing) {
  AudioSource& empty = MakeSource("");
  empty.Play();
  AudioSource& unknown = MakeSource("Splash");
  unknown.Play();
  EXPECT_FALSE(empty.IsPlaying());
  EXPECT_FALSE(unknown.IsPlaying());
  EXPECT_TRUE(f.backend.History().empty());
  // An empty clip name is accepted quietly, so the single warning belongs to the unknown name.
  EXPECT_THAT(f.t.LogTexts(), ::testing::ElementsAre("audio: no clip named \"Splash\"; nothing played"));
}

TEST_F(AudioSourceTest, BackgroundPauseHoldsVoicesWithoutUnpausingPausedOnes) {
  AudioSource& held = MakeSource("Coin");
  AudioSource& running = MakeSource("Coin");
  const float length = f.clips.Duration("Coin");
  held.Play();
  running.Play();
  held.Pause();
  f.player->SetPaused(true);
  // The background lasts three clip lengths. If that time counted, the running source would be
  // over when the pause is lifted.
  f.t.Step(Frames(length * 3));
  f.player->SetPaused(false);
  EXPECT_TRUE(running.IsPlaying());  // its time stood still in the background
  EXPECT_FALSE(held.IsPlaying());    // still paused by its own caller
  EXPECT_TRUE(held.IsPaused());
}

}  // namespace
}  // namespace jp::test
