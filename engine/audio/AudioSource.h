// Components that make sound from a scene.
//
// AudioSource plays one clip of its own (the cash effect's landing sound) at
// its volume. It does not read the sound switch: the code that plays it
// decides, as the cash effect does. Switching its object off stops it.
// SoundPlayer lets scene events play named sounds and music through the
// AudioPlayer, which applies the settings.
#pragma once

#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace jp {

class AudioPlayer;

class AudioSource : public Component {
 public:
  std::string clip;         // a clip name of the library; empty plays nothing
  float volume = 1;         // 0 to 1
  bool loop = false;
  bool playOnAwake = false;  // play whenever the component is switched on

  // From the start, cutting off a play in progress.
  void Play();
  // Holds the clip where it is; UnPause carries on from there.
  void Pause();
  void UnPause();
  void Stop();
  // True while the clip sounds: not paused, not stopped, not at its end.
  bool IsPlaying() const;
  bool IsPaused() const { return paused_; }
  void SetVolume(float value);

  void OnSwitchOn() override;
  void OnSwitchOff() override;
  void OnDestroyed() override;

 private:
  AudioPlayer* Player() const;

  VoiceId voice_ = 0;
  bool paused_ = false;
};

class SoundPlayer : public Component {
 public:
  void PlaySound(const std::string& name);
  void PlayMusic(const std::string& name);
  void StopMusic();

 private:
  AudioPlayer* Player() const;
};

}  // namespace jp
