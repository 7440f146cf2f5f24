// Our own mixer on SDL's audio device.
#include "engine/audio/SdlAudio.h"

#include <SDL.h>

#include <algorithm>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include "engine/audio/ClipLibrary.h"

namespace jp {
namespace {
constexpr int kMusicChannel = 0;

#if defined(__linux__) && !defined(__ANDROID__)
extern "C" void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card the ALSA library prints a page of its own errors to stderr
// while SDL looks for a device; the one line that matters is ours ("... the game runs silent").
// SDL loads ALSA at run time, so the library is opened first here and told to keep quiet; SDL
// then gets the same instance. Without ALSA there is nothing to silence.
void SilenceAlsaMessages() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaMessage);
  // Kept open: SDL's own handle to it must find the handler in place for as long as it plays.
}
#else
void SilenceAlsaMessages() {}
#endif
}  // namespace

class SdlAudio::Lock {
 public:
  explicit Lock(std::uint32_t device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~Lock() { SDL_UnlockAudioDevice(device_); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  std::uint32_t device_;
};

void SdlAudio::Fill(void* self, std::uint8_t* stream, int bytes) {
  static_cast<SdlAudio*>(self)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

std::unique_ptr<SdlAudio> SdlAudio::Open(const ClipLibrary& clips, std::string& error) {
  SilenceAlsaMessages();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudio> audio(new SdlAudio(clips));
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // 23 ms of latency, short enough for a button click
  want.callback = &SdlAudio::Fill;
  want.userdata = audio.get();
  // No changes allowed: SDL converts our format to whatever the device wants.
  audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (audio->device_ == 0) {
    error = std::string("no audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // Synthesis takes a good tenth of a second; it runs beside the scene load.
  audio->rendering_ = std::async(std::launch::async, [&clips] {
    for (const std::string& name : clips.Names()) clips.Get(name);
  });
  SDL_PauseAudioDevice(audio->device_, 0);
  return audio;
}

SdlAudio::~SdlAudio() {
  SDL_CloseAudioDevice(device_);  // the callback has run for the last time once this returns
  if (rendering_.valid()) rendering_.wait();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Mix(float* out, int frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  for (Channel& c : channels_) {
    if (!c.clip || c.paused) continue;
    const std::vector<float>& samples = c.clip->samples;
    for (int i = 0; i < frames; ++i) {
      if (c.next >= samples.size()) {
        if (!c.loop || samples.empty()) break;
        c.next = 0;
      }
      const float v = samples[c.next++] * c.volume;
      out[2 * i] += v;
      out[2 * i + 1] += v;
    }
    if (!c.loop && c.next >= samples.size()) c = Channel{};  // done: the channel is free again
  }
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

const AudioClip* SdlAudio::Clip(std::string_view name) const {
  if (rendering_.valid()) rendering_.get();
  return clips_.Get(name);
}

int SdlAudio::FreeChannel() const {
  for (int i = kMusicChannel + 1; i < kChannels; ++i)
    if (!channels_[static_cast<std::size_t>(i)].clip) return i;
  return -1;
}

int SdlAudio::ChannelOf(VoiceId voice) const {
  auto it = voiceChannel_.find(voice);
  if (it == voiceChannel_.end()) return -1;
  // A channel that finished may since have been taken by another sound.
  return channels_[static_cast<std::size_t>(it->second)].owner == voice ? it->second : -1;
}

void SdlAudio::PlaySound(std::string_view name) {
  const AudioClip* clip = Clip(name);
  if (!clip) return;
  Lock lock(device_);
  const int channel = FreeChannel();
  if (channel < 0) return;  // every channel busy: drop this one rather than cut another
  channels_[static_cast<std::size_t>(channel)] = Channel{clip, 0, 1, false, false, 0};
}

void SdlAudio::PlayMusic(std::string_view name, bool muted) {
  const AudioClip* clip = Clip(name);
  if (!clip) return;
  Lock lock(device_);
  channels_[kMusicChannel] = Channel{clip, 0, muted ? 0.0f : 1.0f, true, false, 0};
}

void SdlAudio::SetMusicMuted(bool muted) {
  // Volume, not pause: unmuting carries on where the tune has got to.
  Lock lock(device_);
  channels_[kMusicChannel].volume = muted ? 0.0f : 1.0f;
}

void SdlAudio::StopMusic() {
  Lock lock(device_);
  channels_[kMusicChannel] = Channel{};
}

VoiceId SdlAudio::StartVoice(std::string_view name, float volume, bool loop) {
  const AudioClip* clip = Clip(name);
  if (!clip) return 0;
  Lock lock(device_);
  std::erase_if(voiceChannel_, [this](const auto& entry) { return ChannelOf(entry.first) < 0; });
  const int channel = FreeChannel();
  if (channel < 0) return 0;
  const VoiceId id = nextVoice_++;
  channels_[static_cast<std::size_t>(channel)] = Channel{clip, 0, std::clamp(volume, 0.0f, 1.0f), loop, false, id};
  voiceChannel_[id] = channel;
  return id;
}

void SdlAudio::StopVoice(VoiceId voice) {
  Lock lock(device_);
  const int channel = ChannelOf(voice);
  if (channel >= 0) channels_[static_cast<std::size_t>(channel)] = Channel{};
  voiceChannel_.erase(voice);
}

void SdlAudio::PauseVoice(VoiceId voice, bool paused) {
  Lock lock(device_);
  const int channel = ChannelOf(voice);
  if (channel >= 0) channels_[static_cast<std::size_t>(channel)].paused = paused;
}

void SdlAudio::SetVoiceVolume(VoiceId voice, float volume) {
  Lock lock(device_);
  const int channel = ChannelOf(voice);
  if (channel >= 0) channels_[static_cast<std::size_t>(channel)].volume = std::clamp(volume, 0.0f, 1.0f);
}

bool SdlAudio::VoiceSounding(VoiceId voice) const {
  Lock lock(device_);
  return ChannelOf(voice) >= 0;  // a paused voice keeps its channel
}

void SdlAudio::SetPaused(bool paused) {
  // The whole device, so the sources' own pauses are left as they were.
  SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace jp
