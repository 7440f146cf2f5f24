// Animation-only actors.
#include "game/guidance/AnimationsOnly.h"

#include "engine/core/Object.h"

namespace jp {

// Plays a start state after a delay whenever the actor is switched on, and further states on
// request. The base class does the waiting and talks to the animator; the derived classes supply
// the state name by looking their selected value up in their own table.
void AnimationOnlyActor::OnSwitchOn() {
  anim = Ref<Animator>(GetObject().GetComponent<Animator>());
  // The name is copied into a string that the routine owns, so it stays valid through the wait.
  StartRoutine(PlayAnimation(std::string(StartState()), AnimationInitalPlayDelay));
}

Routine AnimationOnlyActor::PlayAnimation(std::string animationname, float delay) {
  co_await WaitSeconds{delay};
  // Checked after the wait; the lion king answers false here and issues its own requests.
  if (!PlaysStartState()) co_return;
  if (Animator* animator = anim.Get()) animator->Play(animationname);
}

// The pointer itself is kept until the delay ends, so `state` must outlive it; the callers here
// pass string literals.
void AnimationOnlyActor::PlayLater(const char* state, float delay) {
  // Each request is its own delayed call: two requests play the state twice.
  Invoke(state, delay, [this, state] { Request(state); });
}

void AnimationOnlyActor::Request(const char* state) {
  if (Animator* animator = anim.Get()) animator->Play(state);
}

// These strings serve both as scene-file values and as animator state names. The table must not be
// empty, since NameOf falls back to its first entry.
const std::vector<std::pair<std::string, AnimationsOnly::AnimationName>>& AnimationsOnly::Names() {
  using A = AnimationName;
  static const std::vector<std::pair<std::string, A>> names{
      {"Idle", A::Idle}, {"Idle2", A::Idle2}, {"Walk", A::Walk},   {"Run", A::Run},     {"Eat", A::Eat},     {"Death", A::Death},
      {"Sit1", A::Sit1}, {"Sit2", A::Sit2},   {"Sit3", A::Sit3},   {"Sleep", A::Sleep}, {"Stand", A::Stand}, {"Roar", A::Roar}};
  return names;
}

std::string_view AnimationsOnly::StartState() const { return NameOf(Names(), SelectedAnimation); }

// A separate table because the enumerators differ: "Sit" and "Attack" exist here, but not in
// AnimationsOnly.
const std::vector<std::pair<std::string, ElderLionAnimations::AnimationName>>& ElderLionAnimations::Names() {
  using A = AnimationName;
  static const std::vector<std::pair<std::string, A>> names{
      {"Idle", A::Idle}, {"Walk", A::Walk},   {"Run", A::Run},     {"Attack", A::Attack}, {"Eat", A::Eat},
      {"Death", A::Death}, {"Sit", A::Sit}, {"Sleep", A::Sleep}, {"Stand", A::Stand},   {"Roar", A::Roar}};
  return names;
}

std::string_view ElderLionAnimations::StartState() const { return NameOf(Names(), SelectedAnimation); }

}  // namespace jp
