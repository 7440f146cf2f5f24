// Eases: how a tween's progress (0 to 1 in time) maps to progress in value,
// and the ways a tween repeats.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace jp {

enum class Ease : std::uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// Used by every tween that sets no ease of its own.
constexpr Ease kDefaultEase = Ease::OutQuad;

// How a tween with more than one loop repeats.
enum class LoopType : std::uint8_t {
  Restart,      // each loop starts again from the start value
  Yoyo,         // every second loop runs backwards, ease reversed in time
  Incremental,  // each loop starts where the previous one ended (a spin 0 -> 60 repeated 10 times ends at 600)
};

// Scene-file names ("Linear", "InQuad", "OutQuad", ...), in enum order.
const std::vector<std::pair<std::string, Ease>>& EaseNames();
const std::vector<std::pair<std::string, LoopType>>& LoopTypeNames();

namespace ease_detail {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kBack = 1.70158f;             // overshoot of the back eases (about 10 %)
inline constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot when split over two halves

inline float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

inline float Pow(float t, int n) {
  float r = t;
  for (int i = 1; i < n; ++i) r *= t;
  return r;
}

// In, out and in-out of the power curves t^n.
inline float InPow(float t, int n) { return Pow(t, n); }
inline float OutPow(float t, int n) { return 1 - Pow(1 - t, n); }
inline float InOutPow(float t, int n) {
  return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2;
}

}  // namespace ease_detail

// Eased progress for time progress `t`; t is clamped to [0, 1] and the ends map
// exactly to 0 and 1. Back and elastic eases overshoot in between. Inline: it
// runs for every tween every frame.
#if defined(__GNUC__)
[[gnu::always_inline]]
#endif
inline float EaseAt(Ease ease, float t) {
  using namespace ease_detail;
  if (!(t > 0)) return 0;  // also catches NaN
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    case Ease::InExpo: return std::exp2(10 * t - 10);
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      const float c = kBackInOut;
      if (t < 0.5f) return (4 * t * t * ((c + 1) * 2 * t - c)) / 2;
      const float u = 2 * t - 2;
      return (u * u * ((c + 1) * u + c) + 2) / 2;
    }
    case Ease::InElastic:
      return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic:
      return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
      const float s = std::sin((20 * t - 11.125f) * (2 * kPi / 4.5f));
      return t < 0.5f ? -(std::exp2(20 * t - 10) * s) / 2 : (std::exp2(-20 * t + 10) * s) / 2 + 1;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

}  // namespace jp
