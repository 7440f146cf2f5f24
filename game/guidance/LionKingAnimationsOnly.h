// The lion king of the hide-the-cub level: it sits until the player calls it,
// then runs at the hyena and stops close to it. It moves by itself, one
// straight step a frame.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/guidance/AnimationsOnly.h"

namespace jp {

class LionKingAnimationsOnly : public AnimationOnlyActor {
 public:
  enum class AnimationName { Idle, Walk, Run, Attack, Eat, Death, Sit, Sleep, Stand, Roar };
  static const std::vector<std::pair<std::string, AnimationName>>& Names();

  float speed = 2;          // world units per second of game time
  float rotationSpeed = 5;  // turning factor per second
  Ref<Object> Hyena;        // what it runs at; read every frame
  // Kept for the scene; the lion king plays no start animation (it sits until called).
  AnimationName SelectedAnimation = AnimationName::Idle;

  // Starts watching for the call.
  void OnFirstRun() override;

 protected:
  std::string_view StartState() const override;
  bool PlaysStartState() const override { return false; }

 private:
  Routine FollowPath();
  // Sits while not called; otherwise runs at the hyena until within reach.
  Routine MoveToTarget();

};

}  // namespace jp
