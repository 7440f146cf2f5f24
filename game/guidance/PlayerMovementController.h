// The hyena of the hide-the-cub level: it patrols its waypoints in a loop and,
// once the player has called the lion king, runs off to its run-away point
// faster than it walked. It moves by itself, one straight step a frame.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/guidance/AnimationsOnly.h"

namespace jp {

class PlayerMovementController : public AnimationOnlyActor {
 public:
  enum class AnimationName { Idle, Walk, Run, Eat, Death, Sit, Sleep, Jump, Attack };
  static const std::vector<std::pair<std::string, AnimationName>>& Names();

  // The patrol, visited in this order and then from the first again; it must
  // hold at least one point. Each leg reads its point's position as it starts.
  std::vector<Ref<Object>> HyenaWayPoint;
  // Where it runs once the lion king is called; read every frame, so it may move.
  Ref<Object> RunAway;
  float speed = 2;          // world units per second of game time
  float rotationSpeed = 5;  // turning factor per second
  AnimationName SelectedAnimation = AnimationName::Idle;

  // Starts the patrol.
  void OnFirstRun() override;
  // Scene binding (an animation event, a trigger): stands up two seconds of game time later.
  void PlayStandAimation() { PlayLater("Stand", 2); }

  // True until the run-away speed bonus has been given.
  bool IsRunBonusPending() const { return IsRun; }

 protected:
  std::string_view StartState() const override;

 private:
  Routine FollowPath();
  // One leg: walks to `target` (or, after the call, runs to RunAway) one step
  // a frame; ends on arrival.
  Routine MoveToTarget(glm::vec3 target);

  bool IsRun = true;
};

}  // namespace jp
