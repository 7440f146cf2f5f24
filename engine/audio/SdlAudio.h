// The audio backend for the sound card, through SDL_mixer. Every clip of the
// library is rendered on a worker thread as soon as the device opens and
// converted to the device's format at the first play. While that thread runs,
// nothing else may call the library's Get() (the AudioPlayer and the audio
// sources only ask it for names and lengths).
#pragma once

#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace jp {

class ClipLibrary;

class SdlAudio : public AudioBackend {
 public:
  static constexpr int kChannels = 24;  // mixer channels; channel 0 is kept for the music

  // Opens the default output device. Null, with the reason in `error`, when
  // there is none (a server without sound): the caller falls back to silence.
  // The library must outlive the backend.
  static std::unique_ptr<SdlAudio> Open(const ClipLibrary& clips, std::string& error);
  // Clips the mixer refused, for a warning; empty when all loaded. Waits for the worker.
  const std::string& LoadErrors() const {
    FinishLoading();
    return loadErrors_;
  }
  ~SdlAudio() override;

  void PlaySound(std::string_view clip) override;
  void PlayMusic(std::string_view clip, bool muted) override;
  void SetMusicMuted(bool muted) override;
  void StopMusic() override;
  VoiceId StartVoice(std::string_view clip, float volume, bool loop) override;
  void StopVoice(VoiceId voice) override;
  void PauseVoice(VoiceId voice, bool paused) override;
  void SetVoiceVolume(VoiceId voice, float volume) override;
  bool VoiceSounding(VoiceId voice) const override;
  void SetPaused(bool paused) override;

 private:
  SdlAudio() = default;
  Mix_Chunk* Chunk(std::string_view clip) const;
  int ChannelOf(VoiceId voice) const;  // -1 when the voice no longer owns a channel

  void FinishLoading() const;

  // Name and WAV bytes of each clip, from the worker; empty once taken.
  mutable std::future<std::vector<std::pair<std::string, std::vector<unsigned char>>>> rendering_;
  mutable std::unordered_map<std::string, Mix_Chunk*> chunks_;
  mutable std::string loadErrors_;
  std::vector<VoiceId> owner_ = std::vector<VoiceId>(kChannels, 0);  // per channel: the voice that started it
  std::unordered_map<VoiceId, int> voiceChannel_;
  VoiceId nextVoice_ = 1;
  std::string music_;
  bool musicMuted_ = false;
};

}  // namespace jp
