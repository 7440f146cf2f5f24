// Animals that only play an animation: a start state chosen in the scene, played
// after a delay each time the animal is switched on, and one second animation a
// moment after the scene asks for it (a roar, the elder lion standing up).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace jp {

// What the family shares: the animator, the start state and its delay.
class AnimationOnlyActor : public Component {
 public:
  float AnimationInitalPlayDelay = 0;  // game seconds before the start state plays

  void OnSwitchOn() override;
  // Waits `delay` seconds of game time, then asks the animator for `animationname`.
  // An actor that plays no start state (the lion king) only waits.
  Routine PlayAnimation(std::string animationname, float delay);

 protected:
  virtual std::string_view StartState() const = 0;
  virtual bool PlaysStartState() const { return true; }
  // The enumerator name of `value` in `names` (the animator state it stands for).
  template <class E>
  static std::string_view NameOf(const std::vector<std::pair<std::string, E>>& names, E value) {
    for (const auto& [name, e] : names)
      if (e == value) return name;
    return names.front().first;
  }
  // Plays `state` `delay` game seconds from now (each call on its own).
  void PlayLater(const char* state, float delay);
  // Asks the animator for `state` now (nothing without an animator).
  void Request(const char* state);

  Ref<Animator> anim;
};

class AnimationsOnly : public AnimationOnlyActor {
 public:
  enum class AnimationName { Idle, Idle2, Walk, Run, Eat, Death, Sit1, Sit2, Sit3, Sleep, Stand, Roar };
  static const std::vector<std::pair<std::string, AnimationName>>& Names();

  AnimationName SelectedAnimation = AnimationName::Idle;

  // A roar one second of game time later.
  void AimationChanged() { PlayLater("Roar", 1); }

 protected:
  std::string_view StartState() const override;
};

class ElderLionAnimations : public AnimationOnlyActor {
 public:
  enum class AnimationName { Idle, Walk, Run, Attack, Eat, Death, Sit, Sleep, Stand, Roar };
  static const std::vector<std::pair<std::string, AnimationName>>& Names();

  AnimationName SelectedAnimation = AnimationName::Idle;

  // Stands up two seconds of game time later.
  void PlayStandAimation() { PlayLater("Stand", 2); }

 protected:
  std::string_view StartState() const override;
};

}  // namespace jp
