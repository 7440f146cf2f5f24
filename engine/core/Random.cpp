// The game's random source.
#include "engine/core/Random.h"

namespace jp {

float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  // 2^24 + 1 evenly spaced steps, so that both min and max are reachable.
  constexpr std::uint64_t kSteps = (1u << 24);
  std::uniform_int_distribution<std::uint64_t> dist(0, kSteps);
  const double t = static_cast<double>(dist(engine_)) / static_cast<double>(kSteps);
  return static_cast<float>(min + (static_cast<double>(max) - min) * t);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> dist(min, max - 1);
  return dist(engine_);
}

}  // namespace jp
