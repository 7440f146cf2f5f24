// Sounds made by our own code: a clip is a score of struck notes (marimba,
// kalimba, slit drum, shaker, wood block, bell) that is rendered by additive
// synthesis with per-partial decays, then given a little room reverb. Nothing
// is loaded from files.
#pragma once

#include <string>
#include <vector>

namespace jp {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;  // mono, within [-1, 1]
  bool loop = false;           // the end joins the start without a seam
  float Duration() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0; }
};

enum class Instrument { Marimba, Kalimba, SlitDrum, Shaker, WoodBlock, Bell };

struct Note {
  double start = 0;      // seconds from the clip's start
  Instrument instrument = Instrument::Marimba;
  double frequency = 440;  // Hz of the fundamental
  float gain = 1;
};

struct Score {
  std::string name;
  std::vector<Note> notes;
  double length = 0;  // seconds; for a loop, the loop's length
  bool loop = false;
  float peak = 0.85f;  // the rendered clip is scaled so its loudest sample has this level
  float reverb = 0.12f;  // wet share
};

// The length a one-shot score needs: until its last note has rung out, plus
// the room's tail.
double OneShotLength(const Score& score);

// Renders a score; deterministic (the noise has a fixed seed per clip).
AudioClip RenderScore(const Score& score, int sampleRate = 44100);

// Seconds of a note of this instrument and pitch until it has died away.
double RingTime(Instrument instrument, double frequency);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double MidiToHz(double note);

}  // namespace jp
