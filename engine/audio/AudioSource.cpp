// Scene components that play clips.
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace jp {
namespace {

// Scene components reach the backend through the world's AudioPlayer service. AudioSource holds at
// most one voice: Play stores its id in voice_, and the other calls act on that id, with 0 meaning
// there is nothing to act on. SoundPlayer keeps no state and passes names on.
AudioPlayer* FindPlayer(const Component& c) {
  AudioPlayer* player = c.GetWorld().GetService<AudioPlayer>();
  if (!player)
    c.GetLog().WarningOnce("audio-no-player", "audio: object " + c.GetObject().Path() +
                                                  " plays sound, but the world has no AudioPlayer service");
  return player;
}

}  // namespace

AudioPlayer* AudioSource::Player() const { return FindPlayer(*this); }
AudioPlayer* SoundPlayer::Player() const { return FindPlayer(*this); }

void AudioSource::Play() {
  AudioPlayer* player = Player();
  if (!player) return;
  // voice_ has room for one id, so overwriting it without stopping the old voice would leave a
  // looping clip that this source could no longer stop.
  if (voice_) player->Backend().StopVoice(voice_);
  voice_ = 0;
  paused_ = false;
  // The old voice is already stopped here, so an empty or unknown clip leaves the source silent.
  if (clip.empty() || !player->Knows(clip)) return;
  voice_ = player->Backend().StartVoice(clip, std::clamp(volume, 0.0f, 1.0f), loop);
}

void AudioSource::Pause() {
  AudioPlayer* player = GetWorld().GetService<AudioPlayer>();
  if (!player || !voice_ || paused_) return;
  player->Backend().PauseVoice(voice_, true);
  paused_ = true;
}

void AudioSource::UnPause() {
  AudioPlayer* player = GetWorld().GetService<AudioPlayer>();
  if (!player || !voice_ || !paused_) return;
  player->Backend().PauseVoice(voice_, false);
  paused_ = false;
}

void AudioSource::Stop() {
  AudioPlayer* player = GetWorld().GetService<AudioPlayer>();
  if (player && voice_) player->Backend().StopVoice(voice_);
  voice_ = 0;
  paused_ = false;
}

bool AudioSource::IsPlaying() const {
  const AudioPlayer* player = GetWorld().GetService<AudioPlayer>();
  // The backend counts a paused voice as sounding, so paused_ has to be tested as well.
  return player && voice_ && !paused_ && player->Backend().VoiceSounding(voice_);
}

void AudioSource::SetVolume(float value) {
  // Stored even when no voice plays, so the next Play starts at this volume; 1.5 is kept as 1.
  volume = std::clamp(value, 0.0f, 1.0f);
  AudioPlayer* player = GetWorld().GetService<AudioPlayer>();
  if (player && voice_) player->Backend().SetVoiceVolume(voice_, volume);
}

void AudioSource::OnSwitchOn() {
  if (playOnAwake) Play();
}

// A looping voice does not end by itself and would play on after its object is switched off.
void AudioSource::OnSwitchOff() { Stop(); }
void AudioSource::OnDestroyed() { Stop(); }

void SoundPlayer::PlaySound(const std::string& name) {
  if (AudioPlayer* player = Player()) player->PlaySound(name);
}

void SoundPlayer::PlayMusic(const std::string& name) {
  if (AudioPlayer* player = Player()) player->PlayMusic(name);
}

void SoundPlayer::StopMusic() {
  if (AudioPlayer* player = Player()) player->StopMusic();
}

}  // namespace jp
