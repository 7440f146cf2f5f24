// The game's art: every texture drawn and every clip audible and clean, and
// every texture, sprite and sound that the content names registered, so a
// misspelt name fails here instead of showing a white square or nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "game/art/GameSounds.h"
#include "game/art/GameTextures.h"

namespace jp::test {
namespace {

std::filesystem::path ContentDir() {
  const char* source = std::getenv("JP_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "content";
}

float Rms(const std::vector<float>& s, std::size_t from, std::size_t count) {
  double sum = 0;
  for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / count));
}

class GameTexturesTest : public ::testing::Test {
 protected:
  GameTexturesTest() { AddGameTextures(textures); }
  TextureLibrary textures;
};

TEST_F(GameTexturesTest, EveryTextureHasPixelsAndSomethingOpaque) {
  EXPECT_EQ(textures.Names().size(), 40u);  // the engine's three and the game's
  for (const std::string& name : textures.Names()) {
    TextureImage image;
    ASSERT_TRUE(textures.Get(name, image)) << name;
    ASSERT_GT(image.width, 0) << name;
    ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(image.width * image.height * 4)) << name;
    int opaque = 0;
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) opaque += image.rgba[i] > 200;
    EXPECT_GT(opaque, 0) << name << " is empty";
  }
}

TEST_F(GameTexturesTest, IconsAreShapesOnClearAndSurfacesTile) {
  for (const std::string& name : textures.Names()) {
    if (name.rfind("icon_", 0) != 0 && name != "circle" && name != "hand") continue;
    TextureImage image;
    textures.Get(name, image);
    EXPECT_EQ(image.rgba[3], 0) << name << ": the top-left corner should be clear so the icon tints cleanly";
    EXPECT_EQ(textures.Wrap(name), TextureWrap::Clamp) << name;
  }
  for (const char* surface : {"grass", "bark", "leaves", "rock", "sand"})
    EXPECT_EQ(textures.Wrap(surface), TextureWrap::Repeat) << surface;
  EXPECT_EQ(textures.Wrap("path_stripes"), TextureWrap::RepeatAlong);
}

// Every string under one of `keys` in the content's JSON files, with the file it is in;
// the key "arg" stands for the argument of a scene event that plays a sound.
void Collect(const nlohmann::json& j, const std::set<std::string>& keys, const std::string& file,
             std::map<std::string, std::string>& found) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() != "arg" && keys.count(it.key()) && it.value().is_string() && !it.value().get<std::string>().empty())
        found.emplace(it.value().get<std::string>(), file);
      Collect(it.value(), keys, file, found);
    }
    // A scene event that plays a named sound: {"op": "PlaySound", "arg": "Button"}.
    const auto op = j.find("op");
    const auto arg = j.find("arg");
    if (keys.count("arg") && op != j.end() && arg != j.end() && arg->is_string() &&
        (*op == "PlaySound" || *op == "PlayMusic"))
      found.emplace(arg->get<std::string>(), file);
  } else if (j.is_array()) {
    for (const auto& v : j) Collect(v, keys, file, found);
  }
}

std::map<std::string, std::string> ContentNames(const std::set<std::string>& keys) {
  std::map<std::string, std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ContentDir())) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    EXPECT_FALSE(j.is_discarded()) << entry.path();
    Collect(j, keys, std::filesystem::relative(entry.path(), ContentDir()).generic_string(), found);
  }
  return found;
}

TEST_F(GameTexturesTest, EveryTextureAndSpriteTheContentNamesIsRegistered) {
  // Materials are checked as a scene loads; UI sprites and the animals' portraits are only looked up when drawn.
  const auto names = ContentNames({"texture", "sprite", "CharacterFace"});
  EXPECT_GT(names.size(), 20u);
  for (const auto& [name, file] : names) EXPECT_TRUE(textures.Has(name)) << file << " names texture \"" << name << "\"";
}

TEST(GameSoundsTest, EverySoundTheGameAndItsContentPlayIsRegistered) {
  ClipLibrary clips;
  AddGameSounds(clips);
  auto names = ContentNames({"clip", "arg"});
  // And the ones the game's code plays by name.
  for (const char* code : {"Button", "Coin", "GameComplete", "GameOver", "Hurt", "LevelFailed", "Music"})
    names.emplace(code, "game/");
  for (const auto& [name, where] : names) EXPECT_TRUE(clips.Has(name)) << where << " plays \"" << name << "\"";
}

TEST(GameSoundsTest, EveryClipIsAudibleUnclippedAndEndsWithoutAClick) {
  ClipLibrary clips;
  AddGameSounds(clips);
  for (const std::string& name : clips.Names()) {
    SCOPED_TRACE(name);
    const AudioClip* clip = clips.Get(name);
    ASSERT_NE(clip, nullptr);
    const std::vector<float>& s = clip->samples;
    ASSERT_GT(s.size(), 1000u);
    EXPECT_NEAR(clip->Duration(), clips.Duration(name), 1.0 / clip->sampleRate);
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

TEST(GameSoundsTest, MusicLoopsWithoutASeam) {
  ClipLibrary clips;
  AddGameSounds(clips);
  const AudioClip* clip = clips.Get("Music");
  ASSERT_NE(clip, nullptr);
  ASSERT_TRUE(clip->loop);
  const std::vector<float>& s = clip->samples;
  // Across the seam the wave moves no more than it does from sample to sample elsewhere.
  float largestStep = 0;
  for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
  EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
  // And the loudness just before the end carries on just after the start (no gap, no pile-up).
  const std::size_t window = clip->sampleRate / 20;
  const float before = Rms(s, s.size() - window, window);
  const float after = Rms(s, 0, window);
  EXPECT_GT(before, 0.01f);
  EXPECT_GT(after, 0.01f);
}

}  // namespace
}  // namespace jp::test
