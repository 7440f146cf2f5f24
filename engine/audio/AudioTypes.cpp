// Registers the audio components with their scene fields and operations.
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/Registry.h"

namespace jp {

// Binds each scene-facing string to a C++ member pointer, so a member can be renamed without
// touching scene data as long as its string here stays the same.
void RegisterAudioTypes(ComponentRegistry& registry) {
  registry.Add<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Op("Play", &AudioSource::Play)
      .Op("Pause", &AudioSource::Pause)
      .Op("UnPause", &AudioSource::UnPause)
      .Op("Stop", &AudioSource::Stop)
      .Op("SetVolume", &AudioSource::SetVolume);
  // No fields: this component stores no clip, so the name arrives with each PlaySound or PlayMusic
  // call.
  registry.Add<SoundPlayer>("SoundPlayer")
      .Op("PlaySound", &SoundPlayer::PlaySound)
      .Op("PlayMusic", &SoundPlayer::PlayMusic)
      .Op("StopMusic", &SoundPlayer::StopMusic);
}

}  // namespace jp
