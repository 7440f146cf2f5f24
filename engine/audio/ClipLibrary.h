// The clips the game can play by name. A clip's length is known from its
// score at once; its samples are rendered the first time a backend asks, so
// headless runs never pay for synthesis.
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
  // Holds the built-in clips.
  ClipLibrary();

  bool Has(std::string_view name) const { return entries_.find(name) != entries_.end(); }
  // Seconds; 0 for an unknown name.
  float Duration(std::string_view name) const;
  bool Loops(std::string_view name) const;
  // Rendered at the first call and kept; null for an unknown name.
  const AudioClip* Get(std::string_view name) const;
  // Adds or replaces a clip (tests; clips made elsewhere).
  void Add(AudioClip clip);
  std::vector<std::string> Names() const;

 private:
  struct Entry {
    Score score;
    float duration = 0;
    bool loop = false;
    mutable std::unique_ptr<AudioClip> rendered;
  };
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace jp
