// The audio backend for the sound card: our own mixer, fed to SDL's audio
// device from its callback. Every clip of the library is rendered on a worker
// thread as soon as the device opens; the first clip played waits for what
// is left of that. While that thread runs, nothing else may call the
// library's Get() (the AudioPlayer and the audio sources only ask it for
// names and lengths).
#pragma once

#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace jp {

class ClipLibrary;
struct AudioClip;

class SdlAudio : public AudioBackend {
 public:
  static constexpr int kChannels = 24;  // clips sounding at once; channel 0 is kept for the music
  static constexpr int kRate = 44100;   // of the clips and of what we hand the device

  // Opens the default output device. Null, with the reason in `error`, when
  // there is none (a server without sound): the caller falls back to silence.
  // The library must outlive the backend.
  static std::unique_ptr<SdlAudio> Open(const ClipLibrary& clips, std::string& error);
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
  struct Channel {
    const AudioClip* clip = nullptr;  // null: free
    std::size_t next = 0;             // the clip's next sample
    float volume = 1;                 // 0 to 1
    bool loop = false;
    bool paused = false;              // held where it is; still taken
    VoiceId owner = 0;                // the voice that started it; 0 for a sound or the music
  };
  // Locks the device for as long as it lives, so the callback sees every change whole.
  class Lock;

  explicit SdlAudio(const ClipLibrary& clips) : clips_(clips) {}
  // The device's callback: `self` is the backend.
  static void Fill(void* self, std::uint8_t* stream, int bytes);
  // Mixes `frames` stereo frames of what sounds now into `out` and moves every
  // channel on. Runs on the device's thread, with the device locked.
  void Mix(float* out, int frames);
  const AudioClip* Clip(std::string_view name) const;  // waits for the worker
  int FreeChannel() const;  // -1 when every channel is taken
  int ChannelOf(VoiceId voice) const;  // -1 when the voice no longer owns a channel

  const ClipLibrary& clips_;
  std::uint32_t device_ = 0;
  mutable std::future<void> rendering_;  // every clip rendered; waited for once
  // Touched by the device thread: only under the device's lock.
  std::array<Channel, kChannels> channels_{};
  std::unordered_map<VoiceId, int> voiceChannel_;
  VoiceId nextVoice_ = 1;
};

}  // namespace jp
