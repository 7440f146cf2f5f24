// What plays the clips: the sound card through our own mixer (SdlAudio), or a
// silent recorder for headless runs and tests (SilentAudio). The AudioPlayer
// and the AudioSource components decide what plays; a backend only plays it.
// Clip names given here are known to the ClipLibrary (callers check).
#pragma once

#include <cstdint>
#include <string_view>

namespace jp {

using VoiceId = std::uint32_t;  // an audio source's playing clip; 0 = none

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // A one-shot sound at full volume, over whatever else plays.
  virtual void PlaySound(std::string_view clip) = 0;
  // Starts `clip` looping as the music, replacing the music playing.
  virtual void PlayMusic(std::string_view clip, bool muted) = 0;
  // Mutes or unmutes the music where it is; it keeps running while muted.
  virtual void SetMusicMuted(bool muted) = 0;
  virtual void StopMusic() = 0;

  // A voice plays a clip at a volume in [0, 1] until it ends (or for ever, looping).
  virtual VoiceId StartVoice(std::string_view clip, float volume, bool loop) = 0;
  virtual void StopVoice(VoiceId voice) = 0;
  virtual void PauseVoice(VoiceId voice, bool paused) = 0;
  virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
  // Started, not stopped and not at its end; a paused voice still counts.
  virtual bool VoiceSounding(VoiceId voice) const = 0;

  // Silences everything while the app is in the background, and resumes it.
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace jp
