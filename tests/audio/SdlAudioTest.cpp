// The SDL_mixer backend, played into SDL's "disk" audio driver so the test can
// read back what reached the device.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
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
  // The loudest 16-bit sample written to the device.
  int Loudest() const {
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int loudest = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const auto s = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                               static_cast<unsigned char>(bytes[i + 1]) << 8);
      loudest = std::max(loudest, std::abs(static_cast<int>(s)));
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
  EXPECT_EQ(audio->LoadErrors(), "");
  audio->PlaySound("Button");
  Wait(800);  // the device thread may start late on a busy machine
  audio.reset();
  EXPECT_GT(Loudest(), 8000);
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
  // The mixer runs on its own thread; give a busy machine a while to finish the clip.
  for (int waited = 0; audio->VoiceSounding(voice) && waited < 3000; waited += 50) Wait(50);
  EXPECT_FALSE(audio->VoiceSounding(voice));
  audio.reset();
  EXPECT_LT(Loudest(), 200);
}

}  // namespace
}  // namespace jp
