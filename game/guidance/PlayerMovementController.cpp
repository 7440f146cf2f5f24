// The patrolling hyena.
#include "game/guidance/PlayerMovementController.h"

#include "engine/core/World.h"
#include "game/guidance/ActorMotion.h"

namespace jp {

namespace {
constexpr float kArrival = 0.1f;      // world units: a leg ends this close to its point
// Added on top of whatever speed is set: the default 2 becomes 4.5 world units per second.
constexpr float kRunAwayBonus = 2.5f; // added to the speed once, when it starts running off
}  // namespace

const std::vector<std::pair<std::string, PlayerMovementController::AnimationName>>& PlayerMovementController::Names() {
  using A = AnimationName;
  static const std::vector<std::pair<std::string, A>> names{
      {"Idle", A::Idle},   {"Walk", A::Walk},   {"Run", A::Run},   {"Eat", A::Eat},      {"Death", A::Death},
      {"Sit", A::Sit},     {"Sleep", A::Sleep}, {"Jump", A::Jump}, {"Attack", A::Attack}};
  return names;
}

std::string_view PlayerMovementController::StartState() const { return NameOf(Names(), SelectedAnimation); }

void PlayerMovementController::OnFirstRun() { StartRoutine(FollowPath()); }

Routine PlayerMovementController::FollowPath() {
  // The loop below indexes the first point and takes a remainder by the list's size, so an empty
  // list must end the routine here.
  if (HyenaWayPoint.empty()) {
    GetLog().WarningOnce("hyena-no-waypoints:" + GetObject().Path(),
                         "object " + GetObject().Path() + ", field HyenaWayPoint: no waypoints; it stays where it is");
    co_return;
  }
  // The index wraps, so three points are visited as 0, 1, 2, 0; a single point is simply
  // approached again.
  for (std::size_t index = 0;; index = (index + 1) % HyenaWayPoint.size()) {
    const Object* point = HyenaWayPoint[index].Get();
    if (!point) {
      GetLog().WarningOnce("hyena-waypoint:" + GetObject().Path(),
                           "object " + GetObject().Path() + ", field HyenaWayPoint[" + std::to_string(index) +
                               "]: the waypoint is gone; it stays where it is");
      co_return;
    }
    // The position is passed by value: a waypoint that moves during its leg is followed only on
    // the next visit.
    co_await MoveToTarget(point->Position());
    // The next leg starts at the next frame, so the patrol never spins within a
    // frame nor takes two steps in one.
    co_await NextFrame{};
  }
}

Routine PlayerMovementController::MoveToTarget(glm::vec3 target) {
  Request("Walk");
  for (;;) {
    // Tested every frame, so the call takes effect in the middle of a leg: the waypoint target is
    // overwritten and this same leg ends at the run-away point. Later legs are redirected in the
    // same way.
    if (IsLionKingCalled()) {
      const Object* away = RunAway.Get();
      if (!away) {
        GetLog().WarningOnce("hyena-run-away:" + GetObject().Path(),
                             "object " + GetObject().Path() + ", field RunAway: not set; it stays where it is");
        Request("Idle");
        co_await NextFrame{};
        continue;
      }
      Request("Run");
      target = away->Position();
      // This branch runs on every frame after the call; without the flag the bonus would pile up,
      // 2, 4.5, 7 and so on.
      if (IsRun) {
        IsRun = false;
        speed += kRunAwayBonus;
      }
    }
    const float dt = GetWorld().time.DeltaTime();
    MoveTowards(GetObject(), target, speed, dt);
    FaceTowards(GetObject(), target, rotationSpeed, dt);
    // Measured after the step, so the leg ends in the frame that brings it within range.
    if (glm::distance(GetObject().Position(), target) <= kArrival) {
      Request("Walk");
      co_return;
    }
    co_await NextFrame{};
  }
}

}  // namespace jp
