// Scene-file names of the eases and loop types.
#include "engine/tween/Ease.h"

namespace jp {

// Two fixed tables pair each enumerator with its text, so one list serves both lookups: text to
// value and value to text. Each is built on the first call to its function and then shared by
// reference, so callers must not hold that reference past static destruction at exit.
const std::vector<std::pair<std::string, Ease>>& EaseNames() {
  // Nothing ties this list to the enum at compile time: a new Ease needs its row here, at the same
  // position. OutQuad, for example, has value 5 and sits at index 5.
  static const std::vector<std::pair<std::string, Ease>> names = {
      {"Linear", Ease::Linear},
      {"InSine", Ease::InSine},         {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
      {"InQuad", Ease::InQuad},         {"OutQuad", Ease::OutQuad},         {"InOutQuad", Ease::InOutQuad},
      {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},       {"InOutCubic", Ease::InOutCubic},
      {"InQuart", Ease::InQuart},       {"OutQuart", Ease::OutQuart},       {"InOutQuart", Ease::InOutQuart},
      {"InQuint", Ease::InQuint},       {"OutQuint", Ease::OutQuint},       {"InOutQuint", Ease::InOutQuint},
      {"InExpo", Ease::InExpo},         {"OutExpo", Ease::OutExpo},         {"InOutExpo", Ease::InOutExpo},
      {"InCirc", Ease::InCirc},         {"OutCirc", Ease::OutCirc},         {"InOutCirc", Ease::InOutCirc},
      {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},         {"InOutBack", Ease::InOutBack},
      {"InElastic", Ease::InElastic},   {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
      {"InBounce", Ease::InBounce},     {"OutBounce", Ease::OutBounce},     {"InOutBounce", Ease::InOutBounce},
  };
  return names;
}

const std::vector<std::pair<std::string, LoopType>>& LoopTypeNames() {
  // Same pairing rule as for the eases: Restart 0, Yoyo 1, Incremental 2.
  static const std::vector<std::pair<std::string, LoopType>> names = {
      {"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}};
  return names;
}

}  // namespace jp
