// The recording, silent backend.
#include "engine/audio/SilentAudio.h"

#include <iterator>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/Time.h"

namespace jp {

// Turns each request into a history record stamped with the clock, and models voices by arithmetic
// on real time instead of sound. A voice banks its elapsed seconds when it freezes and restarts
// its stamp when it thaws; its own pause and the backend-wide pause both stop it.
SilentAudio::SilentAudio(const Time& time, const ClipLibrary& clips) : time_(time), clips_(clips) {}

std::vector<std::string> SilentAudio::Names(PlayKind kind) const {
  std::vector<std::string> names;
  for (const PlayRecord& r : history_)
    if (r.kind == kind) names.push_back(r.name);
  return names;
}

void SilentAudio::Note(PlayKind kind, std::string_view name) {
  history_.push_back({kind, std::string(name), time_.GameTime(), time_.RealTime(), musicMuted_});
}

void SilentAudio::PlaySound(std::string_view clip) { Note(PlayKind::Sound, clip); }

void SilentAudio::PlayMusic(std::string_view clip, bool muted) {
  music_ = clip;
  musicMuted_ = muted;
  Note(PlayKind::Music, clip);
}

void SilentAudio::SetMusicMuted(bool muted) {
  if (muted == musicMuted_) return;
  musicMuted_ = muted;
  Note(PlayKind::MusicMute, music_);
}

void SilentAudio::StopMusic() {
  if (music_.empty()) return;
  // Recorded before the clear, while the name is still there.
  Note(PlayKind::MusicStop, music_);
  music_.clear();
}

double SilentAudio::Played(const Voice& v) const {
  // Started at 10 s, paused at 12 and resumed at 20, a voice has played 2 + (21 - 20) = 3 seconds
  // at 21.
  return v.played + (v.paused || paused_ ? 0.0 : time_.RealTime() - v.resumedAt);
}

void SilentAudio::Freeze(Voice& v, bool frozen) {
  if (frozen) v.played += time_.RealTime() - v.resumedAt;
  else v.resumedAt = time_.RealTime();
}

VoiceId SilentAudio::StartVoice(std::string_view clip, float, bool loop) {
  // Forget voices that have ended, so a source that plays all game long keeps the map small.
  std::erase_if(voices_, [this](const auto& entry) { return !VoiceSounding(entry.first); });
  const VoiceId id = nextVoice_++;
  // An unknown clip has length 0, so unless looped its voice has ended at once.
  voices_[id] = {clips_.Duration(clip), loop, false, 0, time_.RealTime()};
  Note(PlayKind::Voice, clip);
  return id;
}

void SilentAudio::StopVoice(VoiceId voice) { voices_.erase(voice); }

void SilentAudio::PauseVoice(VoiceId voice, bool paused) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || it->second.paused == paused) return;
  // Under a backend-wide pause the time is already banked, so only the flag changes.
  if (!paused_) Freeze(it->second, paused);
  it->second.paused = paused;
}

void SilentAudio::SetVoiceVolume(VoiceId, float) {}

bool SilentAudio::VoiceSounding(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  // A paused voice still counts as sounding, since its played time stands still short of the end.
  return it->second.loop || Played(it->second) < it->second.duration;
}

void SilentAudio::SetPaused(bool paused) {
  if (paused == paused_) return;
  // Voices paused on their own are skipped: banking them again would count the pause as playing.
  for (auto& [id, v] : voices_)
    if (!v.paused) Freeze(v, paused);
  paused_ = paused;
}

}  // namespace jp
