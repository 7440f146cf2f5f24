// The recording, silent backend.
#include "engine/audio/SilentAudio.h"

#include <algorithm>
#include <iterator>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/Time.h"

namespace jp {

// Room for a long session's records and voices, so that a sound in play adds no room.
SilentAudio::SilentAudio(const Time& time, const ClipLibrary& clips) : time_(time), clips_(clips) {
  history_.reserve(4096);
  voices_.reserve(64);
}

SilentAudio::Voice* SilentAudio::Find(VoiceId voice) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
  return it == voices_.end() ? nullptr : &*it;
}

// Shares the search above; the result becomes const again on return.
const SilentAudio::Voice* SilentAudio::Find(VoiceId voice) const { return const_cast<SilentAudio*>(this)->Find(voice); }

std::vector<std::string> SilentAudio::Names(PlayKind kind) const {
  std::vector<std::string> names;
  for (const PlayRecord& r : history_)
    if (r.kind == kind) names.push_back(r.name);
  return names;
}

void SilentAudio::Note(PlayKind kind, std::string_view name) {
  // Stores the mute state as it stands now, so callers update `musicMuted_` before noting.
  history_.push_back({kind, std::string(name), time_.GameTime(), time_.RealTime(), musicMuted_});
}

void SilentAudio::PlaySound(std::string_view clip) { Note(PlayKind::Sound, clip); }

void SilentAudio::PlayMusic(std::string_view clip, bool muted) {
  music_ = clip;
  musicMuted_ = muted;
  Note(PlayKind::Music, clip);
}

void SilentAudio::SetMusicMuted(bool muted) {
  // Only a real change is recorded; repeating the current state adds nothing to the history.
  if (muted == musicMuted_) return;
  musicMuted_ = muted;
  Note(PlayKind::MusicMute, music_);
}

void SilentAudio::StopMusic() {
  if (music_.empty()) return;
  // Noted before the clear, since the record takes its name from `music_`.
  Note(PlayKind::MusicStop, music_);
  music_.clear();
}

double SilentAudio::Played(const Voice& v) const {
  // Started at 10, paused at 12 and resumed at 20, a voice has played 2 + (21 - 20) = 3 seconds at
  // 21.
  return v.played + (v.paused || paused_ ? 0.0 : time_.RealTime() - v.resumedAt);
}

// Call only when a voice's clock really stops or starts: freezing twice in a row would add the
// same stretch to `played` twice.
void SilentAudio::Freeze(Voice& v, bool frozen) {
  if (frozen) v.played += time_.RealTime() - v.resumedAt;
  else v.resumedAt = time_.RealTime();
}

VoiceId SilentAudio::StartVoice(std::string_view clip, float, bool loop) {
  // Forget voices that have ended, so a source that plays all game long keeps the map small.
  std::erase_if(voices_, [this](const Voice& v) { return !VoiceSounding(v.id); });
  const VoiceId id = nextVoice_++;
  voices_.push_back({id, clips_.Duration(clip), loop, false, 0, time_.RealTime()});
  Note(PlayKind::Voice, clip);
  return id;
}

void SilentAudio::StopVoice(VoiceId voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void SilentAudio::PauseVoice(VoiceId voice, bool paused) {
  Voice* v = Find(voice);
  if (!v || v->paused == paused) return;
  // While the whole backend is paused the voice's clock is already stopped, so only the flag
  // changes; SetPaused(false) later restarts the voices whose flag is clear.
  if (!paused_) Freeze(*v, paused);
  v->paused = paused;
}

void SilentAudio::SetVoiceVolume(VoiceId, float) {}

bool SilentAudio::VoiceSounding(VoiceId voice) const {
  const Voice* v = Find(voice);
  // A looping voice sounds until stopped. One whose clip has length 0, as for an unknown name, has
  // ended at once unless it loops.
  return v && (v->loop || Played(*v) < v->duration);
}

void SilentAudio::SetPaused(bool paused) {
  if (paused == paused_) return;
  // Voices paused on their own are skipped: their time is already banked, and they must stay still
  // when the backend resumes.
  for (Voice& v : voices_)
    if (!v.paused) Freeze(v, paused);
  paused_ = paused;
}

}  // namespace jp
