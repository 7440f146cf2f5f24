// The audio player: the game's one way to play named sounds and music.
//
// Named sounds play only while the stored sound switch reads exactly "On";
// music plays looped and is muted while the music switch reads anything but
// "On" ("on" included; an absent key reads "On"). The game names the two store
// keys. The player watches the store, so writing the music switch mutes or
// unmutes the playing music at once. A world service:
// world.SetService<AudioPlayer>(&player).
#pragma once

#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"

namespace jp {

class ClipLibrary;
class SettingsStore;
class World;

// The store keys of the two switches; an empty key is a switch that is always on.
struct AudioSwitches {
  std::string sound;
  std::string music;
};

class AudioPlayer {
 public:
  // Set the world's SettingsStore service before making the player: it
  // subscribes to the store here and unsubscribes when destroyed, so the store
  // must outlive it. Without a store every setting reads as its default, "On".
  AudioPlayer(World& world, AudioBackend& backend, const ClipLibrary& clips, AudioSwitches switches);
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  // An unknown name plays nothing and is logged once.
  void PlaySound(std::string_view name);
  // Asking for the music already playing keeps it going from where it is.
  void PlayMusic(std::string_view name);
  void StopMusic();
  // Reads the music switch and mutes or unmutes the playing music to match.
  void ApplyMusicMute();

  bool SoundOn() const;
  bool MusicOn() const;
  const std::string& CurrentMusic() const { return music_; }  // empty when none

  // The app went to the background (true) or came back (false).
  void SetPaused(bool paused) { backend_.SetPaused(paused); }

  AudioBackend& Backend() { return backend_; }
  const AudioBackend& Backend() const { return backend_; }
  const ClipLibrary& Clips() const { return clips_; }
  // False (with a warning, once per name) for a clip the library lacks.
  bool Knows(std::string_view name) const;

 private:
  bool SettingOn(std::string_view key) const;

  World& world_;
  AudioBackend& backend_;
  const ClipLibrary& clips_;
  AudioSwitches switches_;
  SettingsStore* store_ = nullptr;
  int token_ = 0;
  std::string music_;
};

}  // namespace jp
