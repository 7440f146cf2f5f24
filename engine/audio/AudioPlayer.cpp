// Named sounds and music under the stored settings.
#include "engine/audio/AudioPlayer.h"

#include "engine/audio/ClipLibrary.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"

namespace jp {

// Requests are checked against the switches and the clip library before they reach the backend.
// music_ ties the music calls together: it names the track last started, is empty after StopMusic,
// and decides whether a change of the stored switch has anything to mute.
AudioPlayer::AudioPlayer(World& world, AudioBackend& backend, const ClipLibrary& clips, AudioSwitches switches)
    : world_(world),
      backend_(backend),
      clips_(clips),
      switches_(std::move(switches)),
      store_(world.GetService<SettingsStore>()) {
  if (store_)
    token_ = store_->Subscribe([this](std::string_view key) {
      if (!switches_.music.empty() && key == switches_.music) ApplyMusicMute();
    });
}

AudioPlayer::~AudioPlayer() {
  if (store_) store_->Unsubscribe(token_);
}

bool AudioPlayer::SettingOn(std::string_view key) const {
  return !store_ || key.empty() || store_->GetString(key, "On") == "On";
}

bool AudioPlayer::SoundOn() const { return SettingOn(switches_.sound); }
bool AudioPlayer::MusicOn() const { return SettingOn(switches_.music); }

bool AudioPlayer::Knows(std::string_view name) const {
  if (clips_.Has(name)) return true;
  const std::string text(name);
  world_.log.WarningOnce("audio-clip:" + text, "audio: no clip named \"" + text + "\"; nothing played");
  return false;
}

void AudioPlayer::PlaySound(std::string_view name) {
  // The switch is tested first, so an unknown name is not logged while sound is off.
  if (!SoundOn() || !Knows(name)) return;
  backend_.PlaySound(name);
}

void AudioPlayer::PlayMusic(std::string_view name) {
  // An unknown name leaves the current track playing and music_ unchanged.
  if (!Knows(name)) return;
  if (name == music_) {
    ApplyMusicMute();
    return;
  }
  music_ = name;
  // With the switch off the track still starts, muted, so turning the switch on later makes it
  // heard without another request.
  backend_.PlayMusic(name, !MusicOn());
}

void AudioPlayer::StopMusic() {
  if (music_.empty()) return;
  backend_.StopMusic();
  music_.clear();
}

void AudioPlayer::ApplyMusicMute() {
  if (!music_.empty()) backend_.SetMusicMuted(!MusicOn());
}

}  // namespace jp
