// Additive synthesis of clips from their scores.
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

namespace jp {
namespace {

constexpr double kPi = 3.14159265358979323846;
// How long a reverb tail is let ring past the last note of a one-shot sound.
constexpr double kReverbTail = 0.25;
// A note counts as gone 35 dB down (four decay times); the last few ms fade to zero.
constexpr double kRingDecays = 4.0;
constexpr double kEndFade = 0.012;

struct Partial {
  double ratio;  // of the fundamental
  double amp;
  double decay;  // seconds for the amplitude to fall to 1/e
};

struct Shape {
  std::array<Partial, 4> partials{};
  int count = 0;
  double attack = 0.002;   // seconds of linear rise, so a strike never clicks
  double noise = 0;        // level of the strike's noise burst
  double noiseDecay = 0.004;
  bool noiseHighPass = false;
  double glideFrom = 1;    // pitch multiplier at the strike, falling to 1
  double glideTime = 0;
};

// Struck bars and tines ring shorter the higher they sound.
double PitchDecay(double frequency, double reference) {
  return std::clamp(std::sqrt(reference / frequency), 0.35, 1.8);
}

Shape ShapeOf(Instrument instrument, double f) {
  Shape s;
  switch (instrument) {
    case Instrument::Marimba: {
      // A tuned bar: the first overtones near 4x and 10x, dying fast, give the wooden "bonk".
      const double k = PitchDecay(f, 440);
      s.partials = {{{1.0, 1.0, 0.4 * k}, {3.99, 0.28, 0.09 * k}, {10.7, 0.07, 0.03 * k}, {2.0, 0.05, 0.15 * k}}};
      s.count = 4;
      s.attack = 0.0015;
      s.noise = 0.05;
      s.noiseDecay = 0.003;
      break;
    }
    case Instrument::Kalimba: {
      // A plucked tine: long fundamental, a bright inharmonic click, a slight beat from a detuned twin.
      const double k = PitchDecay(f, 330);
      s.partials = {{{1.0, 1.0, 0.6 * k}, {1.003, 0.35, 0.45 * k}, {5.4, 0.22, 0.06 * k}, {13.3, 0.06, 0.02 * k}}};
      s.count = 4;
      s.attack = 0.001;
      s.noise = 0.03;
      s.noiseDecay = 0.002;
      break;
    }
    case Instrument::SlitDrum:
      // A hollow log: a deep partial whose pitch drops right after the hit.
      s.partials = {{{1.0, 1.0, 0.16}, {2.3, 0.25, 0.05}, {3.9, 0.08, 0.025}, {}}};
      s.count = 3;
      s.attack = 0.002;
      s.noise = 0.12;
      s.noiseDecay = 0.006;
      s.glideFrom = 1.45;
      s.glideTime = 0.035;
      break;
    case Instrument::Shaker:
      s.count = 0;
      s.attack = 0.006;
      s.noise = 1.0;
      s.noiseDecay = 0.045;
      s.noiseHighPass = true;
      break;
    case Instrument::WoodBlock:
      s.partials = {{{1.0, 1.0, 0.035}, {2.76, 0.45, 0.014}, {5.4, 0.15, 0.007}, {}}};
      s.count = 3;
      s.attack = 0.0008;
      s.noise = 0.25;
      s.noiseDecay = 0.003;
      break;
    case Instrument::Bell:
      // A small metal disc: bright, inharmonic and short, the clink of a coin.
      s.partials = {{{1.0, 1.0, 0.12}, {2.76, 0.55, 0.07}, {5.40, 0.32, 0.04}, {8.93, 0.18, 0.025}}};
      s.count = 4;
      s.attack = 0.0005;
      s.noise = 0.08;
      s.noiseDecay = 0.002;
      s.noiseHighPass = true;
      break;
  }
  return s;
}

double ShapeRing(const Shape& s) {
  double longest = s.noise > 0 ? s.noiseDecay : 0;
  for (int i = 0; i < s.count; ++i) longest = std::max(longest, s.partials[i].decay);
  return std::max(kRingDecays * longest, s.attack + kEndFade);
}

// A small fixed-seed generator: the clips come out the same on every run and
// never draw from the game's own random source.
struct Noise {
  std::uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

// One struck note at unit gain, from the strike until it has rung out.
std::vector<double> BuildVoice(const Note& note, int rate, Noise& noise) {
  const Shape shape = ShapeOf(note.instrument, note.frequency);
  const auto count = static_cast<std::size_t>(ShapeRing(shape) * rate);
  // The note is built on its own, then enveloped and mixed in one pass.
  std::vector<double> voice(count, 0.0);
  constexpr double kSilent = 1e-5;

  for (int p = 0; p < shape.count; ++p) {
    const Partial& partial = shape.partials[p];
    if (note.frequency * partial.ratio * shape.glideFrom >= rate * 0.45) continue;  // would alias
    const double w = 2 * kPi * note.frequency * partial.ratio / rate;
    const double fall = std::exp(-1.0 / (partial.decay * rate));
    double amp = partial.amp;
    if (shape.glideTime > 0) {
      // Gliding pitch: accumulate the phase (a slit drum; a few hundred ms at most).
      const double glideFall = std::exp(-1.0 / (shape.glideTime * rate));
      double bend = shape.glideFrom - 1, phase = 0;
      for (std::size_t i = 0; i < count && amp > kSilent; ++i, amp *= fall, bend *= glideFall) {
        phase += w * (1 + bend);
        voice[i] += std::sin(phase) * amp;
      }
      continue;
    }
    // Steady pitch: a rotating phasor instead of a sine call per sample.
    const double c = std::cos(w), sn = std::sin(w);
    double re = 1, im = 0;
    for (std::size_t i = 0; i < count && amp > kSilent; ++i, amp *= fall) {
      voice[i] += im * amp;
      const double nre = re * c - im * sn;
      im = re * sn + im * c;
      re = nre;
    }
  }

  if (shape.noise > 0) {
    const double fall = std::exp(-1.0 / (shape.noiseDecay * rate));
    double amp = shape.noise;
    float last = 0;
    for (std::size_t i = 0; i < count && amp > kSilent; ++i, amp *= fall) {
      const float white = noise.Next();
      voice[i] += (shape.noiseHighPass ? (white - last) * 0.5f : white) * amp;
      last = white;
    }
  }

  // A linear attack so no strike clicks, and a short fade so no tail is cut off hard.
  const auto attack = std::max<std::size_t>(1, static_cast<std::size_t>(shape.attack * rate));
  const auto fade = std::min(count, static_cast<std::size_t>(kEndFade * rate));
  for (std::size_t i = 0; i < std::min(attack, count); ++i) voice[i] *= static_cast<double>(i) / attack;
  for (std::size_t i = 0; i < fade; ++i) voice[count - 1 - i] *= static_cast<double>(i) / fade;
  return voice;
}

void MixVoice(std::vector<float>& out, bool wrap, int rate, const Note& note, const std::vector<double>& voice) {
  if (out.empty()) return;
  const std::size_t count = voice.size();
  const std::size_t size = out.size();
  std::size_t at = static_cast<std::size_t>(std::llround(note.start * rate));
  if (wrap) at %= size;
  for (std::size_t i = 0; i < count; ++i, ++at) {
    if (at == size) {
      if (!wrap) break;
      at = 0;
    }
    out[at] += static_cast<float>(voice[i] * note.gain);
  }
}

// A small Schroeder room: four damped combs in parallel, two all-passes in a row.
class Room {
 public:
  explicit Room(int rate) {
    const double scale = rate / 44100.0;
    const int combs[4] = {1557, 1617, 1491, 1422};
    const int passes[2] = {225, 556};
    for (int i = 0; i < 4; ++i) comb_[i].assign(static_cast<std::size_t>(combs[i] * scale), 0.0f);
    for (int i = 0; i < 2; ++i) pass_[i].assign(static_cast<std::size_t>(passes[i] * scale), 0.0f);
  }
  float Process(float in) {
    float sum = 0;
    for (int i = 0; i < 4; ++i) {
      std::vector<float>& line = comb_[i];
      float& out = line[combPos_[i]];
      low_[i] = out * 0.75f + low_[i] * 0.25f;  // damping: highs die first, as in a real room
      sum += out;
      out = in + low_[i] * 0.78f;
      combPos_[i] = (combPos_[i] + 1) % line.size();
    }
    float y = sum * 0.25f;
    for (int i = 0; i < 2; ++i) {
      std::vector<float>& line = pass_[i];
      const float delayed = line[passPos_[i]];
      line[passPos_[i]] = y + delayed * 0.5f;
      y = delayed - y * 0.5f;
      passPos_[i] = (passPos_[i] + 1) % line.size();
    }
    return y;
  }

 private:
  std::vector<float> comb_[4], pass_[2];
  std::size_t combPos_[4] = {}, passPos_[2] = {};
  float low_[4] = {};
};

}  // namespace

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double RingTime(Instrument instrument, double frequency) { return ShapeRing(ShapeOf(instrument, frequency)); }

double OneShotLength(const Score& score) {
  double end = 0;
  for (const Note& n : score.notes) end = std::max(end, n.start + RingTime(n.instrument, n.frequency));
  return end + kReverbTail;
}

AudioClip RenderScore(const Score& score, int sampleRate) {
  AudioClip clip;
  clip.name = score.name;
  clip.sampleRate = sampleRate;
  clip.loop = score.loop;
  const auto size = static_cast<std::size_t>(std::llround(score.length * sampleRate));
  std::vector<float> dry(size, 0.0f);
  std::uint32_t seed = 2166136261u;
  for (const char ch : score.name) seed = (seed ^ static_cast<unsigned char>(ch)) * 16777619u;
  Noise noise{seed};
  // A tune strikes the same bars again and again: each pitch of an instrument is
  // built once and mixed in at every strike. Noisy strikes get a few takes, so
  // a shaker does not sound like a machine.
  std::map<std::tuple<Instrument, double, int>, std::vector<double>> takes;
  int strike = 0;
  for (const Note& note : score.notes) {
    const bool noisy = note.instrument == Instrument::Shaker || note.instrument == Instrument::SlitDrum;
    const int take = noisy ? strike++ % 4 : 0;
    auto key = std::make_tuple(note.instrument, note.frequency, take);
    auto it = takes.find(key);
    if (it == takes.end()) it = takes.emplace(key, BuildVoice(note, sampleRate, noise)).first;
    MixVoice(dry, score.loop, sampleRate, note, it->second);
  }

  clip.samples.assign(size, 0.0f);
  Room room(sampleRate);
  // A loop runs through the room twice and keeps the second pass, so the tail
  // of its end is already sounding at its start and the seam cannot be heard.
  const int passes = score.loop ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass)
    for (std::size_t i = 0; i < size; ++i) {
      const float wet = room.Process(dry[i]);
      if (pass == passes - 1) clip.samples[i] = dry[i] * (1 - score.reverb) + wet * score.reverb * 3.0f;
    }

  if (score.loop && size > 0) {
    // Gliding drums leave a little offset; a loop can lose it without a seam.
    double mean = 0;
    for (const float v : clip.samples) mean += v;
    mean /= static_cast<double>(size);
    for (float& v : clip.samples) v -= static_cast<float>(mean);
  } else {
    // The room still rings when the clip ends; let it out gently instead of cutting it.
    const std::size_t fade = std::min(size, static_cast<std::size_t>(0.05 * sampleRate));
    for (std::size_t i = 0; i < fade; ++i) clip.samples[size - 1 - i] *= static_cast<float>(i) / fade;
  }

  float peak = 0;
  for (const float v : clip.samples) peak = std::max(peak, std::fabs(v));
  if (peak > 0) {
    const float scale = score.peak / peak;
    for (float& v : clip.samples) v *= scale;
  }
  return clip;
}

}  // namespace jp
