// The animator: plays named states on a model made of parts, cross-fades
// between them, keeps bool/float/trigger parameters, and fires animation
// events at times within a state.
//
//   animator.Play("Walk");            // at once; playing the current state again changes nothing
//   animator.CrossFade("Sit", 0.3f);  // blends over 0.3 s of game time, then is in "Sit"
//
// Parts are found by child name anywhere below the animator's object
// (see Pose.h). The pose is applied in the late phase of each frame, after the
// controllers and routines of that frame have asked for their states. A steady
// frame allocates nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Pose.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace jp {

class Object;

// An event fired when the time within `state` reaches `time` (once per loop).
struct AnimationEvent {
  std::string state;  // a state name
  float time = 0;     // seconds from the start of the state's cycle
  SceneEvent event;
};

class Animator : public Component {
 public:
  // --- fields ---
  std::string defaultState = "Idle";  // entered at creation unless a state was asked for before it
  float speed = 1;                    // playback rate (1 = the states' own pace); a controller sets it from its gait
  float crossFadeSeconds = 0.25f;     // the fade of the scene operation "CrossFade"
  // Degrees the whole model leans to lie along the ground: x pitches the nose
  // down, y rolls onto the left side. Set by the controller from the ground's slope.
  glm::vec2 groundTilt{0};
  std::vector<AnimationEvent> events;

  // --- states ---
  // Unknown names are logged once per animator and name, and change nothing.
  void Play(std::string_view state);
  // Starts the state again from its beginning, even when it is the current one.
  void Restart(std::string_view state);
  // Blends from the pose on screen to `state` over `seconds` of game time; the
  // current state is `state` from this call on. Asking for the state already
  // being faded to changes nothing.
  void CrossFade(std::string_view state, float seconds);
  void CrossFadeDefault(std::string_view state) { CrossFade(state, crossFadeSeconds); }

  std::string_view CurrentState() const { return anim::Info(current_.state).name; }
  bool IsState(std::string_view state) const { return CurrentState() == state; }
  bool HasState(std::string_view state) const { return anim::FindState(state) != anim::State::Count; }
  bool IsInTransition() const { return fadeLength_ > 0; }
  float StateTime() const { return current_.time; }  // seconds since the current state began
  // Cycles since the state began; a one-shot that has ended reads 1.
  float NormalizedTime() const;
  // A one-shot state ran to its end (loops never finish).
  bool IsFinished() const;

  // --- parameters (a convenience for controllers and scene events) ---
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // True once after SetTrigger; clears the trigger.
  bool ConsumeTrigger(std::string_view name);

  // --- the model ---
  // Finds the parts again (after parts were added or replaced) and takes their
  // current transforms as the rest pose.
  void Rebind();
  bool HasPart(anim::Part part) const;
  const anim::ModelMetrics& Metrics() const { return metrics_; }
  // The pose last applied.
  const anim::PoseSample& CurrentPose() const { return pose_; }

  // Advances by `dt` seconds of game time and applies the pose. The late phase
  // calls it; tests may call it directly.
  void Advance(float dt);

  void OnCreate() override;
  void OnLateFrame() override;

 private:
  struct Track {
    anim::State state = anim::State::Idle;
    float time = 0;
    bool entered = false;  // false until the first Advance in the state (events at 0 fire then)
  };
  struct PartBinding {
    Ref<Object> object;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};
  };
  struct Parameter {
    std::string name;
    float value = 0;
  };
  anim::State Lookup(std::string_view state);
  void Enter(anim::State state);
  void StepTrack(Track& track, float dt, bool fireEvents);
  void FireEvents(anim::State state, float from, float to, bool includeFrom);
  void CheckEvents();
  void Apply();
  Parameter* FindParameter(std::string_view name);
  const Parameter* FindParameter(std::string_view name) const;
  Parameter& Param(std::string_view name);

  Track current_;
  Track from_;
  bool fromFrozen_ = false;   // fading out of a blend: `frozen_` holds that blend's pose
  float fadeLength_ = 0;      // 0: no fade under way
  float fadeTime_ = 0;
  anim::PoseSample pose_;     // the pose on screen
  anim::PoseSample scratch_;
  anim::PoseSample frozen_;
  std::array<PartBinding, anim::kPartCount> parts_{};
  anim::ModelMetrics metrics_;
  bool bound_ = false;
  bool stateChosen_ = false;  // a state was entered (by a request or the default)
  std::vector<Parameter> parameters_;
  std::vector<std::string> warned_;  // unknown state names already logged
};

}  // namespace jp
