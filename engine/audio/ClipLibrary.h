// The clips that can be played by name: the game registers its sounds here
// at start-up. A clip's length is known from its score at once; its samples
// are rendered the first time a backend asks, so headless runs never pay for
// synthesis.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Synth.h"

namespace jp {

class ClipLibrary {
 public:
  bool Has(std::string_view name) const { return entries_.find(name) != entries_.end(); }
  // Seconds; 0 for an unknown name.
  float Duration(std::string_view name) const;
  bool Loops(std::string_view name) const;
  // Rendered at the first call and kept; null for an unknown name.
  const AudioClip* Get(std::string_view name) const;
  // Registers a clip by its name: a score rendered at its first use, or
  // samples made elsewhere. Throws std::logic_error for an empty name or a
  // name registered before.
  void Add(Score score);
  void Add(AudioClip clip);
  // In the order they were registered.
  const std::vector<std::string>& Names() const { return names_; }

 private:
  struct Entry {
    Score score;
    float duration = 0;
    bool loop = false;
    mutable std::unique_ptr<AudioClip> rendered;
  };
  void Insert(std::string name, Entry entry);

  std::map<std::string, Entry, std::less<>> entries_;
  std::vector<std::string> names_;
};

}  // namespace jp
