// Short clips under the names the audio tests play: struck notes, so that
// they are quick to render and loud enough to find on a device.
#pragma once

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Synth.h"

namespace jp::test {

inline Score OneShot(const char* name, std::vector<Note> notes) {
  Score score{name, std::move(notes)};
  score.length = OneShotLength(score);
  return score;
}

// "Button", "Coin", "GameComplete", "GameOver" and the looping "Music".
inline ClipLibrary TestClips() {
  ClipLibrary clips;
  clips.Add(OneShot("Button", {{0, Instrument::WoodBlock, MidiToHz(84), 1}}));
  clips.Add(OneShot("Coin", {{0, Instrument::Bell, MidiToHz(93), 1}, {0.075, Instrument::Bell, MidiToHz(98), 0.75f}}));
  clips.Add(OneShot("GameComplete", {{0, Instrument::Marimba, MidiToHz(72), 1}, {0.1, Instrument::Marimba, MidiToHz(76), 1}}));
  clips.Add(OneShot("GameOver", {{0, Instrument::Marimba, MidiToHz(67), 1}, {0.3, Instrument::SlitDrum, MidiToHz(40), 1}}));
  Score music{"Music", {}, 2.4, true};
  for (int beat = 0; beat < 4; ++beat) music.notes.push_back({beat * 0.6, Instrument::Kalimba, MidiToHz(53 + beat * 2), 0.8f});
  clips.Add(std::move(music));
  return clips;
}

}  // namespace jp::test
