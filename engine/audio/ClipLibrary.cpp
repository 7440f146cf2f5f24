// Clips by name, rendered on demand.
#include "engine/audio/ClipLibrary.h"

namespace jp {

// Keeps one entry per name, with duration and loop flag ready from the start and samples filled in
// later. The constructor stores only scores; Get() renders from them through a mutable pointer, so
// even this const call writes to the entry.
ClipLibrary::ClipLibrary() {
  for (const std::string& name : BuiltInClipNames()) {
    Entry entry;
    entry.score = BuiltInScore(name);
    entry.duration = static_cast<float>(entry.score.length);
    entry.loop = entry.score.loop;
    entries_.emplace(name, std::move(entry));
  }
}

float ClipLibrary::Duration(std::string_view name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? 0.0f : it->second.duration;
}

bool ClipLibrary::Loops(std::string_view name) const {
  auto it = entries_.find(name);
  return it != entries_.end() && it->second.loop;
}

const AudioClip* ClipLibrary::Get(std::string_view name) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) return nullptr;
  const Entry& entry = it->second;
  if (!entry.rendered) entry.rendered = std::make_unique<AudioClip>(RenderScore(entry.score));
  return entry.rendered.get();
}

void ClipLibrary::Add(AudioClip clip) {
  Entry entry;
  entry.duration = clip.Duration();
  entry.loop = clip.loop;
  // Copied first, because the move below takes the clip's name with it.
  const std::string name = clip.name;
  entry.rendered = std::make_unique<AudioClip>(std::move(clip));
  // Replacing an entry frees its old samples, so pointers Get() returned earlier for this name
  // become invalid.
  entries_.insert_or_assign(name, std::move(entry));
}

std::vector<std::string> ClipLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : entries_) names.push_back(name);
  return names;
}

}  // namespace jp
