// Scene-file registration of the tween module's components.
#include "engine/tween/TweenTypes.h"

#include "engine/content/Registry.h"
#include "engine/tween/TweenAnimation.h"

namespace jp {

namespace {

// A number (every axis), a list of 3 (w = 1) or 4 numbers, or a colour text "#RRGGBB[AA]".
void ReadEndValue(TweenAnimation& a, const nlohmann::json& j, LoadContext&) {
  // One number fills x, y and z, so 2 gives (2, 2, 2, 1): a uniform scale for Scale, while the
  // kinds that take a single number read x alone.
  if (j.is_number()) {
    const float v = j.get<float>();
    a.endValue = glm::vec4(v, v, v, 1);
  } else if (j.is_array()) {
    glm::vec4 v(0, 0, 0, 1);
    // Only a list of exactly four replaces w. Any other length is read as three numbers and w
    // keeps the 1 set above, so [1, 2, 3] gives (1, 2, 3, 1).
    ReadFloats(j, &v[0], j.size() == 4 ? 4 : 3);
    a.endValue = v;
  } else if (j.is_string()) {
    ReadColor(j, a.endValue);
  } else {
    ThrowWrongType(j, "a number, a list of 3 or 4 numbers, or a colour");
  }
}

}  // namespace

// The quoted names are the scene-file format: renaming one breaks scenes that use it, while the
// C++ member behind it can be renamed freely. Kinds are matched by name, so the order of the enum
// does not matter to scenes. endValue needs its own reader because its JSON may be a number, a
// list or a text. The Op entries are what scene events can call.
void RegisterTweenTypes(ComponentRegistry& registry) {
  using K = TweenAnimation::Kind;
  registry.Add<TweenAnimation>("TweenAnimation")
      .Field("target", &TweenAnimation::target)
      .EnumField("kind", &TweenAnimation::kind,
                 {{"Move", K::Move},
                  {"MoveY", K::MoveY},
                  {"LocalMove", K::LocalMove},
                  {"LocalRotate", K::LocalRotate},
                  {"Scale", K::Scale},
                  {"Jump", K::Jump},
                  {"ShakeRotation", K::ShakeRotation},
                  {"Fill", K::Fill},
                  {"Fade", K::Fade},
                  {"Color", K::Color},
                  {"Float", K::Float}})
      .Custom("endValue", ReadEndValue)
      .Field("property", &TweenAnimation::property)
      .Field("duration", &TweenAnimation::duration)
      .EnumField("ease", &TweenAnimation::ease, EaseNames())
      .Field("delay", &TweenAnimation::delay)
      .Field("loops", &TweenAnimation::loops)
      .EnumField("loopType", &TweenAnimation::loopType, LoopTypeNames())
      .Field("id", &TweenAnimation::id)
      .Field("autoplay", &TweenAnimation::autoplay)
      .Field("realTime", &TweenAnimation::realTime)
      .Field("relative", &TweenAnimation::relative)
      .Field("jumpHeight", &TweenAnimation::jumpHeight)
      .Field("jumps", &TweenAnimation::jumps)
      .Field("vibrato", &TweenAnimation::vibrato)
      .Field("randomness", &TweenAnimation::randomness)
      .Field("fadeOut", &TweenAnimation::fadeOut)
      .Op("Play", &TweenAnimation::Play)
      .Op("Pause", &TweenAnimation::Pause)
      .Op("Restart", &TweenAnimation::Restart)
      .Op("Complete", &TweenAnimation::Complete)
      .Op("RestartById", &TweenAnimation::RestartById)
      .Op("PauseById", &TweenAnimation::PauseById)
      .Op("PlayById", &TweenAnimation::PlayById);
}

}  // namespace jp
