// The sound card's backend, played into SDL's "disk" audio driver so the test
// can read back what reached the device: the samples as we hand them over,
// 32-bit floats, two channels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SdlAudio.h"
#include "tests/audio/TestClips.h"

namespace jp {
namespace {

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = std::filesystem::temp_directory_path() /
            ("jp-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
  }
  void TearDown() override {
    std::filesystem::remove(file_);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
  // The loudest sample written to the device, 1 being full scale.
  float Loudest() const {
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    float loudest = 0;
    for (std::size_t i = 0; i + sizeof(float) <= bytes.size(); i += sizeof(float)) {
      float s = 0;
      std::memcpy(&s, &bytes[i], sizeof s);
      loudest = std::max(loudest, std::fabs(s));
    }
    return loudest;
  }
  static void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

  ClipLibrary clips_ = test::TestClips();
  std::filesystem::path file_;
};

TEST_F(SdlAudioTest, ASoundReachesTheDevice) {
  std::string error;
  auto audio = SdlAudio::Open(clips_, error);
  ASSERT_NE(audio, nullptr) << error;
  audio->PlaySound("Button");
  Wait(800);  // the device thread may start late on a busy machine
  audio.reset();
  EXPECT_GT(Loudest(), 0.25f);
}

TEST_F(SdlAudioTest, MutedMusicRunsSilentlyAndAVoiceEndsWithItsClip) {
  std::string error;
  auto audio = SdlAudio::Open(clips_, error);
  ASSERT_NE(audio, nullptr) << error;
  audio->PlayMusic("Music", /*muted=*/true);
  const VoiceId voice = audio->StartVoice("Button", 0.0f, false);  // silent, so only the music could be heard
  ASSERT_NE(voice, 0u);
  EXPECT_TRUE(audio->VoiceSounding(voice));
  Wait(static_cast<int>(clips_.Duration("Button") * 1000));
  // The device has a thread of its own; give a busy machine a while to finish the clip.
  for (int waited = 0; audio->VoiceSounding(voice) && waited < 3000; waited += 50) Wait(50);
  EXPECT_FALSE(audio->VoiceSounding(voice));
  audio.reset();
  EXPECT_LT(Loudest(), 0.006f);
}

TEST_F(SdlAudioTest, EveryChannelBusyDropsTheNewSoundAndAStoppedVoiceFreesOne) {
  std::string error;
  auto audio = SdlAudio::Open(clips_, error);
  ASSERT_NE(audio, nullptr) << error;
  audio->PlayMusic("Music", /*muted=*/true);  // the music's channel is its own
  std::vector<VoiceId> voices;
  for (int i = 1; i < SdlAudio::kChannels; ++i) voices.push_back(audio->StartVoice("Button", 0.0f, /*loop=*/true));
  EXPECT_EQ(std::count(voices.begin(), voices.end(), VoiceId{0}), 0);
  EXPECT_EQ(audio->StartVoice("Coin", 0.0f, false), 0u);  // nothing is cut off for it
  for (VoiceId voice : voices) EXPECT_TRUE(audio->VoiceSounding(voice));
  audio->StopVoice(voices[5]);
  EXPECT_FALSE(audio->VoiceSounding(voices[5]));
  const VoiceId again = audio->StartVoice("Coin", 0.0f, false);
  EXPECT_NE(again, 0u);
  EXPECT_NE(again, voices[5]);  // a new voice, not the stopped one come back
  EXPECT_FALSE(audio->VoiceSounding(voices[5]));
}

TEST_F(SdlAudioTest, APausedVoiceHoldsItsPlaceUntilResumed) {
  std::string error;
  auto audio = SdlAudio::Open(clips_, error);
  ASSERT_NE(audio, nullptr) << error;
  const VoiceId voice = audio->StartVoice("Button", 0.0f, false);
  audio->PauseVoice(voice, true);
  Wait(static_cast<int>(clips_.Duration("Button") * 1000) + 300);
  EXPECT_TRUE(audio->VoiceSounding(voice));  // held, not at its end
  audio->PauseVoice(voice, false);
  for (int waited = 0; audio->VoiceSounding(voice) && waited < 3000; waited += 50) Wait(50);
  EXPECT_FALSE(audio->VoiceSounding(voice));
}

}  // namespace
}  // namespace jp
