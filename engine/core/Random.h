// The game's one random source. Seeded once per run so that a headless run
// with a fixed seed repeats frame for frame.
#pragma once

#include <cstdint>
#include <random>

namespace jp {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }

  // Uniform in [min, max]: both ends can come up.
  float Range(float min, float max);
  // Uniform integer in [min, max): the upper end is excluded; max <= min gives min.
  int Range(int min, int max);
  // Uniform in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace jp
