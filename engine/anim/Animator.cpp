// The animator: state requests, cross-fades, parameters, events, and applying
// the procedural pose to the model's parts.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace jp {

using anim::Part;
using anim::State;

namespace {

// Turns named state requests into transforms on a model's parts. Play, Restart and CrossFade only
// change the current track and the fade fields; nothing moves until Advance, which steps the
// tracks, fires events, evaluates and blends the poses and writes the result over the rest
// transforms captured by Rebind. OnCreate chooses the first state and binds the parts, after which
// the late phase calls Advance with the game's delta time. During a fade the outgoing pose comes
// from the old track, or from a frozen copy if another fade was interrupted.
Object* FindDescendant(const Object& root, std::string_view name) {
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    Object* child = root.Child(i);
    if (child->name == name) return child;
  }
  for (std::size_t i = 0; i < root.ChildCount(); ++i)
    if (Object* found = FindDescendant(*root.Child(i), name)) return found;
  return nullptr;
}

// Flat at both ends, so a fade starts and stops without a jerk: 0.25 gives 0.0625 * 2.5 = 0.156,
// and 0.5 gives 0.5.
float Smooth(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

}  // namespace

// --- states ---

State Animator::Lookup(std::string_view name) {
  const State s = anim::FindState(name);
  if (s != State::Count) return s;
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.emplace_back(name);
    GetLog().Warning("Animator on " + GetObject().Path() + ": no state named \"" + std::string(name) +
                     "\"; the animator stays in " + std::string(CurrentState()));
  }
  return State::Count;
}

// Drops any fade under way. The new track has not been entered yet, so events at time 0 fire on
// its first step.
void Animator::Enter(State state) {
  stateChosen_ = true;
  current_ = Track{state, 0, false};
  fadeLength_ = 0;
  fadeTime_ = 0;
  fromFrozen_ = false;
}

void Animator::Play(std::string_view name) {
  const State s = Lookup(name);
  // During a fade current_ is already the target, so playing that target lets the fade run on
  // instead of cutting it short.
  if (s == State::Count || s == current_.state) return;
  Enter(s);
}

void Animator::Restart(std::string_view name) {
  const State s = Lookup(name);
  if (s != State::Count) Enter(s);
}

void Animator::CrossFade(std::string_view name, float seconds) {
  const State s = Lookup(name);
  if (s == State::Count || s == current_.state) return;
  // Written as a negation so that NaN, like zero and negative lengths, switches at once and never
  // becomes a fade length.
  if (!(seconds > 0)) {
    Enter(s);
    return;
  }
  if (fadeLength_ > 0) {
    // Fading out of a fade: start from what is on screen now.
    frozen_ = pose_;
    fromFrozen_ = true;
  } else {
    // The old track keeps its time and goes on moving beneath the fade.
    from_ = current_;
    fromFrozen_ = false;
  }
  stateChosen_ = true;
  current_ = Track{s, 0, false};
  fadeLength_ = seconds;
  fadeTime_ = 0;
}

float Animator::NormalizedTime() const {
  const anim::StateInfo& info = anim::Info(current_.state);
  const float n = current_.time / info.length;
  return info.loop ? n : std::min(n, 1.0f);
}

bool Animator::IsFinished() const {
  const anim::StateInfo& info = anim::Info(current_.state);
  return !info.loop && current_.time >= info.length;
}

// --- parameters ---

Animator::Parameter* Animator::FindParameter(std::string_view name) {
  for (Parameter& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

const Animator::Parameter* Animator::FindParameter(std::string_view name) const {
  for (const Parameter& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

// Writing a name creates it, while reading or resetting an unknown one does not. Bools, floats and
// triggers share one value per name, so SetFloat("x", 2) also makes GetBool("x") true. The
// reference lasts only until the next insertion, which may move the vector's storage.
Animator::Parameter& Animator::Param(std::string_view name) {
  if (Parameter* p = FindParameter(name)) return *p;
  parameters_.push_back({std::string(name), 0});
  return parameters_.back();
}

void Animator::SetBool(std::string_view name, bool value) { Param(name).value = value ? 1.0f : 0.0f; }
bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = FindParameter(name);
  return p && p->value != 0;
}
void Animator::SetFloat(std::string_view name, float value) { Param(name).value = value; }
float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = FindParameter(name);
  return p ? p->value : 0.0f;
}
void Animator::SetTrigger(std::string_view name) { Param(name).value = 1; }
void Animator::ResetTrigger(std::string_view name) {
  if (Parameter* p = FindParameter(name)) p->value = 0;
}
bool Animator::ConsumeTrigger(std::string_view name) {
  Parameter* p = FindParameter(name);
  if (!p || p->value == 0) return false;
  p->value = 0;
  return true;
}

// --- the model ---

void Animator::Rebind() {
  // The parts should stand at rest when this runs: Apply poses on top of the transforms taken
  // here, so a pose still on them would be added a second time.
  bound_ = true;
  const Object& self = GetObject();
  for (std::size_t i = 0; i < anim::kPartCount; ++i) {
    PartBinding& b = parts_[i];
    Object* o = FindDescendant(self, anim::PartName(static_cast<Part>(i)));
    // Cleared before the check, so a part that is no longer found does not keep its old object.
    b = PartBinding{};
    if (!o) continue;
    b.object = o;
    b.position = o->LocalPosition();
    b.rotation = o->LocalRotation();
    b.scale = o->LocalScale();
  }
  // Measures in model space, from the rest pose.
  const Object* model = parts_[0].object.Get();
  // Undoing the world transform makes the leg measures independent of where the animal stands or
  // faces. Without a Model part the animator's own object is the reference.
  const glm::mat4 toModel = glm::inverse((model ? *model : self).WorldMatrix());
  auto at = [&](Part p, glm::vec3& out) {
    const Object* o = parts_[static_cast<std::size_t>(p)].object.Get();
    if (!o) return false;
    out = glm::vec3(toModel * glm::vec4(o->Position(), 1));
    return true;
  };
  metrics_ = anim::ModelMetrics{};
  glm::vec3 back, front;
  // The right leg is asked only when the left is missing. With neither, the default metrics stay.
  const bool hasBack = at(Part::LegBL, back) || at(Part::LegBR, back);
  const bool hasFront = at(Part::LegFL, front) || at(Part::LegFR, front);
  if (hasBack) {
    metrics_.hipHeight = std::max(0.05f, back.y);
    metrics_.backZ = back.z;
    metrics_.halfWidth = std::max(0.05f, std::abs(back.x) * 1.4f);
  }
  if (hasFront) {
    metrics_.frontZ = front.z;
    if (!hasBack) metrics_.hipHeight = std::max(0.05f, front.y);
  }
}

bool Animator::HasPart(Part part) const { return static_cast<bool>(parts_[static_cast<std::size_t>(part)].object); }

// Each pose is combined with the stored rest transform, not the part's current one, so repeated
// frames do not accumulate.
void Animator::Apply() {
  for (std::size_t i = 0; i < anim::kPartCount; ++i) {
    Object* o = parts_[i].object.Get();
    if (!o) continue;
    const PartBinding& rest = parts_[i];
    const anim::PartPose& p = pose_.parts[i];
    if (i == static_cast<std::size_t>(Part::Model) && (groundTilt.x != 0 || groundTilt.y != 0)) {
      // The tilt turns the posed model about its origin, the ground under its middle.
      const glm::quat tilt = EulerToQuat({groundTilt.x, 0, groundTilt.y});
      o->SetLocalPosition(rest.position + rest.rotation * (tilt * p.offset));
      o->SetLocalRotation(rest.rotation * tilt * EulerToQuat(p.euler));
    } else {
      o->SetLocalPosition(rest.position + rest.rotation * p.offset);
      o->SetLocalRotation(rest.rotation * EulerToQuat(p.euler));
    }
    o->SetLocalScale(rest.scale * p.scale);
  }
}

// --- time ---

void Animator::FireEvents(State state, float from, float to, bool includeFrom) {
  const anim::StateInfo& info = anim::Info(state);
  for (std::size_t i = 0; i < events.size(); ++i) {
    const AnimationEvent& e = events[i];
    if (e.state != info.name || e.time < 0) continue;
    if (!info.loop) {
      // The window excludes `from` except on the first step, so an event on a frame boundary fires
      // once: with steps 0 to 0.5 and 0.5 to 1, an event at 0.5 belongs to the first.
      if (e.time <= info.length && (from < e.time || (includeFrom && from <= e.time)) && e.time <= to)
        e.event.Fire(&GetLog());
    } else {
      // The end of a loop is time 0 of the next cycle, so an event there is skipped; a one-shot
      // may fire at exactly its length.
      if (e.time >= info.length) continue;
      // Occurrences at e.time + k * length; a long step fires each loop it crossed, within reason.
      float k = std::ceil((from - e.time) / info.length);
      if (k < 0) k = 0;
      float at = e.time + k * info.length;
      // For a 1 s loop with an event at 0.25, a step from 2 gives k = 2 and at = 2.25. A step from
      // 2.25 finds the same time, which the previous step already fired, so it moves on to 3.25.
      if (at == from && !includeFrom) at += info.length;
      for (int n = 0; at <= to && n < 8; ++n, at += info.length) e.event.Fire(&GetLog());
    }
    // An event may have asked for another state; the rest belong to the old one.
    if (current_.state != state) return;
  }
}

// The track is fully advanced before events fire. A handler that restarts or changes the state
// therefore resets the track for good, and nothing here overwrites it with the old time.
void Animator::StepTrack(Track& track, float dt, bool fireEvents) {
  const anim::StateInfo& info = anim::Info(track.state);
  const float from = track.time;
  const bool first = !track.entered;
  track.entered = true;
  track.time += dt;
  if (!info.loop) track.time = std::min(track.time, info.length);
  const float to = track.time;
  if (fireEvents && !events.empty()) FireEvents(track.state, from, to, first);
  // Keep loop times small so float precision holds over a long session; the
  // offset is a whole number of cycles, so neither the pose nor the events notice.
  const anim::StateInfo& now = anim::Info(track.state);  // an event may have changed the state
  if (now.loop && track.time >= 64 * now.length) track.time -= 32 * now.length;
}

void Animator::Advance(float dt) {
  if (!bound_) Rebind();
  const float step = std::max(0.0f, dt * speed);
  StepTrack(current_, step, true);
  // Tested after the events, since a handler may have begun or ended a fade. Fade time uses plain
  // dt, so `speed` alters the playback but not the length of the fade.
  if (fadeLength_ > 0) {
    fadeTime_ += std::max(0.0f, dt);
    if (fadeTime_ >= fadeLength_) {
      fadeLength_ = 0;
      fadeTime_ = 0;
      fromFrozen_ = false;
    } else if (!fromFrozen_) {
      // The outgoing state fires no events; only the current one does.
      StepTrack(from_, step, false);
    }
  }
  anim::Evaluate(current_.state, current_.time, metrics_, scratch_);
  if (fadeLength_ > 0) {
    // frozen_ doubles as the buffer for the outgoing pose: refilled every frame from from_, or
    // left as captured when a fade was interrupted.
    if (!fromFrozen_) anim::Evaluate(from_.state, from_.time, metrics_, frozen_);
    anim::Blend(frozen_, scratch_, Smooth(fadeTime_ / fadeLength_), pose_);
  } else {
    pose_ = scratch_;
  }
  Apply();
}

// These conditions mirror the ones FireEvents uses to skip an event, so change both together.
void Animator::CheckEvents() {
  for (const AnimationEvent& e : events) {
    const State s = anim::FindState(e.state);
    if (s == State::Count) {
      GetLog().Warning("Animator on " + GetObject().Path() + ": event at " + std::to_string(e.time) +
                       " s names no state \"" + e.state + "\"; it never fires");
    } else if (e.time < 0 || e.time > anim::Info(s).length || (anim::Info(s).loop && e.time >= anim::Info(s).length)) {
      GetLog().Warning("Animator on " + GetObject().Path() + ": event at " + std::to_string(e.time) +
                       " s lies outside state " + e.state + " (0 to " + std::to_string(anim::Info(s).length) +
                       " s); it never fires");
    }
  }
}

// An unknown default falls back to Idle. Binding comes before the first Advance, while the parts
// still have their unposed transforms.
void Animator::OnCreate() {
  // A state asked for before creation (the object started switched off) wins.
  if (!stateChosen_) {
    const State s = Lookup(defaultState);
    Enter(s == State::Count ? State::Idle : s);
  }
  Rebind();
  CheckEvents();
}

void Animator::OnLateFrame() { Advance(GetWorld().time.DeltaTime()); }

}  // namespace jp
