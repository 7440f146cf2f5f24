// Scene-file registration of the animator.
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/content/Registry.h"

namespace jp {

// Lets scene files configure an Animator and drive it through events. The codec reads one JSON
// record into an AnimationEvent, handing each key to the codec of that member's type, and the
// registration exposes fields and operations by name. The specialization must stay above the
// registration, whose events field is a vector of these records.
template <>
struct FieldCodec<AnimationEvent> {
  static void Read(const nlohmann::json& j, AnimationEvent& out, LoadContext& ctx) {
    // Built on the first call and shared by later ones; the lambdas capture nothing, so no
    // particular event or context is held.
    static const std::vector<FieldReader<AnimationEvent>> fields = {
        {"state", [](AnimationEvent& e, const nlohmann::json& v, LoadContext& c) { FieldCodec<std::string>::Read(v, e.state, c); }},
        {"time", [](AnimationEvent& e, const nlohmann::json& v, LoadContext& c) { FieldCodec<float>::Read(v, e.time, c); }},
        {"event", [](AnimationEvent& e, const nlohmann::json& v, LoadContext& c) { FieldCodec<SceneEvent>::Read(v, e.event, c); }},
    };
    ReadRecord(j, out, fields, ctx, "animation event");
  }
};

void RegisterAnimTypes(ComponentRegistry& registry) {
  // Each operation takes one string, so a bool needs two: SetBoolOn with "Angry" calls
  // SetBool("Angry", true), SetBoolOff passes false.
  registry.Add<Animator>("Animator")
      .Field("defaultState", &Animator::defaultState)
      .Field("speed", &Animator::speed)
      .Field("crossFadeSeconds", &Animator::crossFadeSeconds)
      .Field("events", &Animator::events)
      .Op("Play", ArgKind::String, [](Animator& a, const Argument& arg) { a.Play(ArgText(arg)); })
      .Op("Restart", ArgKind::String, [](Animator& a, const Argument& arg) { a.Restart(ArgText(arg)); })
      .Op("CrossFade", ArgKind::String,
          [](Animator& a, const Argument& arg) { a.CrossFadeDefault(ArgText(arg)); })
      .Op("SetTrigger", ArgKind::String, [](Animator& a, const Argument& arg) { a.SetTrigger(ArgText(arg)); })
      .Op("SetBoolOn", ArgKind::String, [](Animator& a, const Argument& arg) { a.SetBool(ArgText(arg), true); })
      .Op("SetBoolOff", ArgKind::String,
          [](Animator& a, const Argument& arg) { a.SetBool(ArgText(arg), false); });
}

}  // namespace jp
