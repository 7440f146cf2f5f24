// The audio player's rules for the stored "Sound" and "Music" settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/content/Registry.h"
#include "tests/audio/AudioFixture.h"

namespace jp::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test puts a player over a silent backend that keeps a history of what reached it, writes
// settings into a memory store, calls the player, then reads back the history or the mute state.
// The two settings act differently: Sound decides whether a play request reaches the backend at
// all, while Music only mutes, so the track is started either way. A write to Music also acts on a
// track already running. The fixture's member order matters, as it destroys the player before the
// backend, clips and store it was built on.
struct SettingCase {
  std::optional<std::string> stored;  // nullopt: the key is absent
  bool on;
};

// Only the exact text "On" is on; an absent key reads "On".
const SettingCase kSettingCases[] = {
    {std::nullopt, true}, {"On", true}, {"Off", false}, {"on", false}, {"ON", false}, {"", false}, {"On ", false},
};

TEST(AudioPlayerTest, NamedSoundsPlayOnlyWhileSoundReadsExactlyOn) {
  for (const SettingCase& c : kSettingCases) {
    SCOPED_TRACE(c.stored.value_or("(absent)"));
    // A new fixture for each row: the absent row needs a store where the key was never written,
    // and a play left in the history by an earlier row would spoil the match.
    AudioFixture f;
    if (c.stored) f.store->SetString("Sound", *c.stored);
    f.player->PlaySound("Button");
    if (c.on) EXPECT_THAT(f.backend.Names(PlayKind::Sound), ElementsAre("Button"));
    else EXPECT_THAT(f.backend.Names(PlayKind::Sound), IsEmpty());
  }
}

TEST(AudioPlayerTest, MusicStartsMutedWhileMusicReadsAnythingButOn) {
  for (const SettingCase& c : kSettingCases) {
    SCOPED_TRACE(c.stored.value_or("(absent)"));
    AudioFixture f;
    if (c.stored) f.store->SetString("Music", *c.stored);
    f.player->PlayMusic("Music");
    // Holds for the off rows too: the track starts muted instead of being refused, so a later "On"
    // has something to unmute.
    EXPECT_EQ(f.backend.Music(), "Music");
    EXPECT_EQ(f.backend.MusicMuted(), !c.on);
  }
}

TEST(AudioPlayerTest, WritingMusicMutesAndUnmutesThePlayingMusicAtOnce) {
  AudioFixture f;
  f.player->PlayMusic("Music");
  f.t.Step(3);
  // No frame runs between the write and the check: the store's observer did it.
  f.store->SetString("Music", "Off");
  EXPECT_TRUE(f.backend.MusicMuted());
  // Already muted, so this write adds no history entry: "Off" makes the first mute change, "On"
  // the second, which gives the 2 counted below.
  f.store->SetString("Music", "on");
  EXPECT_TRUE(f.backend.MusicMuted());
  f.store->SetString("Music", "On");
  EXPECT_FALSE(f.backend.MusicMuted());
  // The music kept running throughout: one start, two mute changes, all in the same frame.
  EXPECT_THAT(f.backend.Names(PlayKind::Music), ElementsAre("Music"));
  // Stops the test here on a wrong count, because back() below needs a history that isn't empty.
  ASSERT_EQ(f.backend.Names(PlayKind::MusicMute).size(), 2u);
  EXPECT_DOUBLE_EQ(f.backend.History().back().realTime, f.t.world.time.RealTime());
}

TEST(AudioPlayerTest, OtherKeysAndSoundDoNotTouchTheMusic) {
  AudioFixture f;
  f.player->PlayMusic("Music");
  f.store->SetString("Sound", "Off");
  f.store->SetString("vibration", "Off");
  // Begins with the watched key's name and isn't "On", so matching by prefix would mute the music
  // here.
  f.store->SetInt("Musicx", 0);
  EXPECT_FALSE(f.backend.MusicMuted());
  EXPECT_THAT(f.backend.Names(PlayKind::MusicMute), IsEmpty());
}

TEST(AudioPlayerTest, MusicOffBeforeAnyMusicStillMutesTheMusicStartedLater) {
  AudioFixture f;
  f.store->SetString("Music", "Off");
  // With no track running, the write has nothing to mute and leaves no entry; the setting takes
  // effect when music starts.
  EXPECT_THAT(f.backend.History(), IsEmpty());
  f.player->PlayMusic("Music");
  EXPECT_TRUE(f.backend.MusicMuted());
  f.store->SetString("Music", "On");
  EXPECT_FALSE(f.backend.MusicMuted());
}

TEST(AudioPlayerTest, TheSameMusicAgainKeepsPlayingAndStopEndsIt) {
  AudioFixture f;
  f.player->PlayMusic("Music");
  f.player->PlayMusic("Music");  // the gameplay scene asks again after the menu did
  EXPECT_THAT(f.backend.Names(PlayKind::Music), ElementsAre("Music"));
  f.player->StopMusic();
  EXPECT_EQ(f.backend.Music(), "");
  f.player->PlayMusic("Music");
  // Names lists starts, so the repeated request above added nothing, while the same name after a
  // stop counts as a new start.
  EXPECT_THAT(f.backend.Names(PlayKind::Music), ElementsAre("Music", "Music"));
}

TEST(AudioPlayerTest, UnknownClipPlaysNothingAndWarnsOnce) {
  AudioFixture f;
  f.player->PlaySound("Roar");
  f.player->PlaySound("Roar");
  // The warning is kept to one per name across both kinds of request: three calls, two for a sound
  // and one for music, log a single line.
  f.player->PlayMusic("Roar");
  EXPECT_THAT(f.backend.History(), IsEmpty());
  EXPECT_THAT(f.t.LogTexts(), ElementsAre("audio: no clip named \"Roar\"; nothing played"));
}

TEST(AudioPlayerTest, APlayerGoneBeforeTheStoreNoLongerListens) {
  AudioFixture f;
  f.player->PlayMusic("Music");
  // Cleared before the player is destroyed, so the world doesn't keep a pointer to a dead service.
  f.t.world.SetService<AudioPlayer>(nullptr);
  f.player.reset();
  f.store->SetString("Music", "Off");  // would call into the freed player if still subscribed
  EXPECT_FALSE(f.backend.MusicMuted());
}

TEST(AudioPlayerTest, WithoutAStoreEverySettingReadsOn) {
  TestWorld t;
  ClipLibrary clips = TestClips();
  SilentAudio backend(t.world.time, clips);
  // Declared last, so it's destroyed before the backend and clips it refers to.
  AudioPlayer player(t.world, backend, clips, AudioSwitches{"Sound", "Music"});
  player.PlaySound("GameOver");
  player.PlayMusic("Music");
  EXPECT_THAT(backend.Names(PlayKind::Sound), ElementsAre("GameOver"));
  EXPECT_FALSE(backend.MusicMuted());
}

TEST(SoundPlayerTest, SceneEventsPlayThroughThePlayerAndItsSettings) {
  AudioFixture f;
  ComponentRegistry registry;
  RegisterAudioTypes(registry);
  const ComponentTypeInfo* type = registry.Find("SoundPlayer");
  ASSERT_NE(type, nullptr);
  Object& object = f.t.world.CreateObject("Sounds");
  SoundPlayer& sounds = object.AddComponent<SoundPlayer>();
  // The operation is found by name and invoked with a generic argument, so the registration is
  // tested along with the component.
  const OperationInfo& play = type->operations.at("PlaySound");
  EXPECT_EQ(play.arg, ArgKind::String);
  play.invoke(sounds, Argument{std::string("GameComplete")});
  f.store->SetString("Sound", "Off");
  play.invoke(sounds, Argument{std::string("Button")});
  EXPECT_THAT(f.backend.Names(PlayKind::Sound), ElementsAre("GameComplete"));
}

}  // namespace
}  // namespace jp::test
