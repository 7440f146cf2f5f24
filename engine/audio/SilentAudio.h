// The headless audio backend: plays nothing and records what would have
// played, with the world's times and the music's mute state, so that tests can
// assert the sounds of a behaviour. Voices end when their clip's length of
// real time has passed (paused time not counted).
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace jp {

class ClipLibrary;
class Time;

enum class PlayKind {
  Sound,      // a named sound through the player
  Music,      // music started
  MusicMute,  // the music's mute changed
  MusicStop,
  Voice,      // an audio source started its clip
};

struct PlayRecord {
  PlayKind kind = PlayKind::Sound;
  std::string name;     // the clip (the music's for MusicMute and MusicStop)
  double gameTime = 0;  // seconds of the world's game time
  double realTime = 0;  // seconds of the world's real time
  bool musicMuted = false;  // whether the music was muted once this happened
};

class SilentAudio : public AudioBackend {
 public:
  // Both must outlive the backend.
  SilentAudio(const Time& time, const ClipLibrary& clips);

  const std::vector<PlayRecord>& History() const { return history_; }
  // The names of the records of one kind, in order.
  std::vector<std::string> Names(PlayKind kind) const;
  void ClearHistory() { history_.clear(); }
  const std::string& Music() const { return music_; }  // empty when none
  bool MusicMuted() const { return musicMuted_; }
  bool Paused() const { return paused_; }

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
  struct Voice {
    VoiceId id = 0;
    float duration = 0;
    bool loop = false;
    bool paused = false;
    double played = 0;     // seconds played before the last resume
    double resumedAt = 0;  // real time of the last start or resume
  };
  void Note(PlayKind kind, std::string_view name);
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  double Played(const Voice& v) const;
  void Freeze(Voice& v, bool frozen);

  const Time& time_;
  const ClipLibrary& clips_;
  std::vector<PlayRecord> history_;
  std::vector<Voice> voices_;  // the few sounding now, in start order
  VoiceId nextVoice_ = 1;
  std::string music_;
  bool musicMuted_ = false;
  bool paused_ = false;
};

}  // namespace jp
