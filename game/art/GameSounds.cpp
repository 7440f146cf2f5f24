// The game's sounds and music: scores of struck notes (marimba, kalimba, slit
// drum, shaker, wood block, bell) that the engine's synthesiser renders.
#include "game/art/GameSounds.h"

#include <string>
#include <utility>
#include <vector>

namespace jp {
namespace {

struct Composer {
  explicit Composer(std::string name) { score.name = std::move(name); }
  Score score;
  void Add(double start, Instrument instrument, double midi, float gain) {
    score.notes.push_back({start, instrument, MidiToHz(midi), gain});
  }
  Score FinishSound() {
    score.length = OneShotLength(score);
    return std::move(score);
  }
};

Score ButtonScore() {
  Composer c("Button");
  c.score.reverb = 0.06f;
  c.score.peak = 0.7f;
  c.Add(0.0, Instrument::WoodBlock, 84, 1.0f);   // C6: a dry "tok"
  c.Add(0.0, Instrument::WoodBlock, 91, 0.35f);  // G6 above it, so it reads as a friendly pop, not a knock
  return c.FinishSound();
}

Score CoinScore() {
  Composer c("Coin");
  c.score.peak = 0.6f;
  c.Add(0.0, Instrument::Bell, 93, 1.0f);     // A6
  c.Add(0.075, Instrument::Bell, 98, 0.75f);  // D7: the second clink of a coin settling
  return c.FinishSound();
}

Score GameCompleteScore() {
  Composer c("GameComplete");
  // A rising marimba run into a bright chord, kalimba sparkle on top.
  const double run[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    c.Add(0.1 * i, Instrument::Marimba, run[i], 0.8f);
    c.Add(0.1 * i, Instrument::Shaker, 0, 0.25f);
  }
  for (const double m : {84.0, 88.0, 91.0}) c.Add(0.45, Instrument::Marimba, m, 0.7f);
  c.Add(0.45, Instrument::Kalimba, 72, 0.8f);
  c.Add(0.45, Instrument::SlitDrum, 48, 0.9f);
  c.Add(0.45, Instrument::Shaker, 0, 0.4f);
  c.Add(0.75, Instrument::Kalimba, 91, 0.45f);
  c.Add(0.85, Instrument::Kalimba, 96, 0.4f);
  c.Add(0.95, Instrument::Kalimba, 100, 0.35f);
  return c.FinishSound();
}

Score GameOverScore() {
  Composer c("GameOver");
  // Three falling steps, then a soft marimba roll on the last over a low drum.
  c.Add(0.0, Instrument::Marimba, 67, 0.9f);   // G4
  c.Add(0.32, Instrument::Marimba, 66, 0.85f);  // F#4
  c.Add(0.64, Instrument::Marimba, 65, 0.8f);  // F4
  for (int i = 0; i < 10; ++i) c.Add(0.96 + 0.075 * i, Instrument::Marimba, 64, 0.65f * (1.0f - 0.07f * i));
  c.Add(0.96, Instrument::Kalimba, 48, 0.8f);   // C3
  c.Add(0.96, Instrument::Kalimba, 51, 0.6f);   // Eb3
  c.Add(0.96, Instrument::SlitDrum, 40, 1.0f);
  return c.FinishSound();
}

Score HurtScore() {
  Composer c("Hurt");
  // A dull knock with a short falling cry over it: a prick, not a defeat.
  c.score.reverb = 0.05f;
  c.score.peak = 0.75f;
  c.Add(0.0, Instrument::SlitDrum, 43, 1.0f);    // G2
  c.Add(0.0, Instrument::Marimba, 70, 0.6f);     // A#4
  c.Add(0.07, Instrument::Marimba, 65, 0.55f);   // F4
  return c.FinishSound();
}

Score LevelFailedScore() {
  Composer c("LevelFailed");
  // A falling minor triad with two drum knocks: shorter and lighter than game over.
  c.Add(0.0, Instrument::SlitDrum, 50, 0.9f);
  c.Add(0.18, Instrument::SlitDrum, 45, 0.8f);
  c.Add(0.0, Instrument::Marimba, 69, 0.8f);    // A4
  c.Add(0.15, Instrument::Marimba, 65, 0.75f);  // F4
  c.Add(0.30, Instrument::Marimba, 62, 0.75f);  // D4
  c.Add(0.45, Instrument::Kalimba, 50, 0.7f);   // D3
  c.Add(0.45, Instrument::Kalimba, 57, 0.4f);   // A3
  return c.FinishSound();
}

// "Music": eight bars in F major at 100 beats per minute, looping. A marimba
// tune over a kalimba ostinato, a slit drum and a shaker.
Score MusicScore() {
  constexpr double kBeat = 0.6;
  Score s;
  s.name = "Music";
  s.loop = true;
  s.length = 32 * kBeat;
  s.peak = 0.55f;
  s.reverb = 0.18f;
  auto add = [&](double beat, Instrument instrument, double midi, float gain) {
    s.notes.push_back({beat * kBeat, instrument, MidiToHz(midi), gain});
  };
  // Chords per bar: F, Dm, Bb, C twice; root, third, fifth as MIDI notes.
  const int chords[4][3] = {{53, 57, 60}, {50, 53, 57}, {46, 50, 53}, {48, 52, 55}};
  struct Tone {
    double beat;
    int midi;
  };
  const std::vector<std::vector<Tone>> tune = {
      {{0, 81}, {0.5, 84}, {1, 86}, {1.5, 84}, {2.5, 81}, {3, 79}},
      {{0, 77}, {1, 81}, {1.5, 86}, {2, 84}, {3, 81}},
      {{0, 86}, {0.5, 84}, {1, 81}, {2, 77}, {2.5, 79}, {3, 81}},
      {{0, 79}, {1, 84}, {1.5, 79}, {2, 81}, {2.5, 79}, {3, 76}},
      {{0, 81}, {0.5, 84}, {1, 89}, {1.5, 86}, {2, 84}, {3, 81}, {3.5, 84}},
      {{0, 86}, {0.5, 89}, {1, 86}, {2, 84}, {2.5, 81}, {3, 86}},
      {{0, 89}, {0.5, 86}, {1, 84}, {1.5, 81}, {2, 82}, {2.5, 81}, {3, 77}},
      {{0, 79}, {0.5, 81}, {1, 79}, {1.5, 76}, {2, 72}, {3.5, 84}},
  };
  for (int bar = 0; bar < 8; ++bar) {
    const double b = bar * 4.0;
    const int* chord = chords[bar % 4];
    const int root = chord[0];
    // Kalimba ostinato: root, fifth, octave, fifth, a soft pick-up root.
    add(b + 0.0, Instrument::Kalimba, root, 0.75f);
    add(b + 1.5, Instrument::Kalimba, chord[2], 0.5f);
    add(b + 2.0, Instrument::Kalimba, root + 12, 0.55f);
    add(b + 3.0, Instrument::Kalimba, chord[2], 0.45f);
    add(b + 3.5, Instrument::Kalimba, root, 0.3f);
    // Marimba comping an octave up on the off-beats of 2 and 4.
    for (const double off : {1.5, 3.5}) {
      add(b + off, Instrument::Marimba, chord[1] + 12, 0.18f);
      add(b + off, Instrument::Marimba, chord[2] + 12, 0.16f);
    }
    // Slit drum: the root on one, the fifth on the "and" of three.
    add(b + 0.0, Instrument::SlitDrum, root - 12, 0.8f);
    add(b + 2.5, Instrument::SlitDrum, chord[2] - 12, 0.55f);
    if (bar % 2 == 1) add(b + 3.75, Instrument::SlitDrum, root, 0.35f);
    // Shaker on every eighth, off-beats leaning forward.
    for (int e = 0; e < 8; ++e) add(b + e * 0.5, Instrument::Shaker, 0, e % 2 ? 0.3f : 0.16f);
    for (const Tone& t : tune[bar]) add(b + t.beat, Instrument::Marimba, t.midi, 0.62f);
  }
  return s;
}

}  // namespace

std::vector<Score> GameScores() {
  return {ButtonScore(), CoinScore(), GameCompleteScore(), GameOverScore(), HurtScore(), LevelFailedScore(), MusicScore()};
}

void AddGameSounds(ClipLibrary& library) {
  for (Score& score : GameScores()) library.Add(std::move(score));
}

}  // namespace jp
