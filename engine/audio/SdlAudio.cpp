// SDL_mixer output.
#include "engine/audio/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include "engine/audio/ClipLibrary.h"

namespace jp {
namespace {
constexpr int kMusicChannel = 0;

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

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

std::unique_ptr<SdlAudio> SdlAudio::Open(const ClipLibrary& clips, std::string& error) {
  SilenceAlsaMessages();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  // 1024 frames at 44.1 kHz: 23 ms of latency, short enough for a button click.
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = std::string("no audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(1);  // PlayChannel(-1) never takes the music's channel
  std::unique_ptr<SdlAudio> audio(new SdlAudio());
  // Synthesis takes a good tenth of a second; it runs beside the scene load and
  // the first clip played waits for whatever is left of it.
  audio->rendering_ = std::async(std::launch::async, [&clips] {
    std::vector<std::pair<std::string, std::vector<unsigned char>>> wavs;
    for (const std::string& name : clips.Names())
      if (const AudioClip* clip = clips.Get(name)) wavs.emplace_back(name, EncodeWav(*clip));
    return wavs;
  });
  return audio;
}

void SdlAudio::FinishLoading() const {
  if (!rendering_.valid()) return;
  for (const auto& [name, wav] : rendering_.get()) {
    // The mixer decodes and converts to the device's format; the bytes are not kept.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (chunk) chunks_[name] = chunk;
    else loadErrors_ += "clip " + name + ": " + Mix_GetError() + "; ";
  }
}

SdlAudio::~SdlAudio() {
  FinishLoading();
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::Chunk(std::string_view clip) const {
  FinishLoading();
  for (const auto& [name, chunk] : chunks_)
    if (name == clip) return chunk;
  return nullptr;
}

void SdlAudio::PlaySound(std::string_view clip) {
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return;
  const int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) return;  // every channel busy: drop this one rather than cut another
  owner_[channel] = 0;
  Mix_Volume(channel, MIX_MAX_VOLUME);
}

void SdlAudio::PlayMusic(std::string_view clip, bool muted) {
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return;
  music_ = clip;
  musicMuted_ = muted;
  Mix_Volume(kMusicChannel, muted ? 0 : MIX_MAX_VOLUME);
  Mix_PlayChannel(kMusicChannel, chunk, -1);
}

void SdlAudio::SetMusicMuted(bool muted) {
  musicMuted_ = muted;
  // Volume, not pause: unmuting carries on where the tune has got to.
  Mix_Volume(kMusicChannel, muted ? 0 : MIX_MAX_VOLUME);
}

void SdlAudio::StopMusic() {
  Mix_HaltChannel(kMusicChannel);
  music_.clear();
}

int SdlAudio::ChannelOf(VoiceId voice) const {
  auto it = voiceChannel_.find(voice);
  if (it == voiceChannel_.end()) return -1;
  // A channel that finished may since have been taken by another sound.
  return owner_[it->second] == voice ? it->second : -1;
}

VoiceId SdlAudio::StartVoice(std::string_view clip, float volume, bool loop) {
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return 0;
  std::erase_if(voiceChannel_, [this](const auto& entry) { return !VoiceSounding(entry.first); });
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) return 0;
  const VoiceId id = nextVoice_++;
  owner_[channel] = id;
  voiceChannel_[id] = channel;
  Mix_Volume(channel, MixVolume(volume));
  return id;
}

void SdlAudio::StopVoice(VoiceId voice) {
  const int channel = ChannelOf(voice);
  if (channel >= 0) {
    Mix_HaltChannel(channel);
    owner_[channel] = 0;
  }
  voiceChannel_.erase(voice);
}

void SdlAudio::PauseVoice(VoiceId voice, bool paused) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  if (paused) Mix_Pause(channel);
  else Mix_Resume(channel);
}

void SdlAudio::SetVoiceVolume(VoiceId voice, float volume) {
  const int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

bool SdlAudio::VoiceSounding(VoiceId voice) const {
  const int channel = ChannelOf(voice);
  return channel >= 0 && Mix_Playing(channel) != 0;  // the mixer counts a paused channel as playing
}

void SdlAudio::SetPaused(bool paused) {
  // The whole device, so the sources' own pauses are left as they were.
  SDL_PauseAudio(paused ? 1 : 0);
}

}  // namespace jp
