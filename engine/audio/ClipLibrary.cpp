// Clips by name, rendered on demand.
#include "engine/audio/ClipLibrary.h"

#include <stdexcept>

namespace jp {

// Both Add overloads set an entry's length and loop flag up front and pass it to Insert, which
// rejects empty and duplicate names before changing anything. Lookups read those fields without
// needing samples, while Get renders a score on first request and keeps the result.
void ClipLibrary::Insert(std::string name, Entry entry) {
  if (name.empty()) throw std::logic_error("a clip needs a name");
  if (entries_.count(name)) throw std::logic_error("clip \"" + name + "\" is registered twice");
  names_.push_back(name);
  entries_.emplace(std::move(name), std::move(entry));
}

void ClipLibrary::Add(Score score) {
  Entry entry;
  entry.duration = static_cast<float>(score.length);
  entry.loop = score.loop;
  // Copied out first, because the move below leaves `score.name` unspecified.
  std::string name = score.name;
  entry.score = std::move(score);
  Insert(std::move(name), std::move(entry));
}

void ClipLibrary::Add(AudioClip clip) {
  Entry entry;
  entry.duration = clip.Duration();
  entry.loop = clip.loop;
  std::string name = clip.name;
  entry.rendered = std::make_unique<AudioClip>(std::move(clip));
  Insert(std::move(name), std::move(entry));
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
  // An entry added as samples already has `rendered` set, so its default score is never rendered.
  if (!entry.rendered) entry.rendered = std::make_unique<AudioClip>(RenderScore(entry.score));
  return entry.rendered.get();
}

}  // namespace jp
