// Eases: how a tween's progress (0 to 1 in time) maps to progress in value,
// and the ways a tween repeats.
#pragma once

#include <cstdint>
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

// Eased progress for time progress `t`; t is clamped to [0, 1] and the ends map
// exactly to 0 and 1. Back and elastic eases overshoot in between.
float EaseAt(Ease ease, float t);

// Scene-file names ("Linear", "InQuad", "OutQuad", ...), in enum order.
const std::vector<std::pair<std::string, Ease>>& EaseNames();
const std::vector<std::pair<std::string, LoopType>>& LoopTypeNames();

}  // namespace jp
