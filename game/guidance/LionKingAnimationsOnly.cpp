// The lion king who chases the hyena off.
#include "game/guidance/LionKingAnimationsOnly.h"

#include "engine/core/World.h"
#include "game/guidance/ActorMotion.h"

namespace jp {

namespace {
constexpr float kReach = 0.3f;  // world units: it stops this close to the hyena
}  // namespace

const std::vector<std::pair<std::string, LionKingAnimationsOnly::AnimationName>>& LionKingAnimationsOnly::Names() {
  using A = AnimationName;
  static const std::vector<std::pair<std::string, A>> names{
      {"Idle", A::Idle},   {"Walk", A::Walk},   {"Run", A::Run},     {"Attack", A::Attack}, {"Eat", A::Eat},
      {"Death", A::Death}, {"Sit", A::Sit},     {"Sleep", A::Sleep}, {"Stand", A::Stand},   {"Roar", A::Roar}};
  return names;
}

std::string_view LionKingAnimationsOnly::StartState() const { return NameOf(Names(), SelectedAnimation); }

void LionKingAnimationsOnly::OnFirstRun() { StartRoutine(FollowPath()); }

Routine LionKingAnimationsOnly::FollowPath() {
  for (;;) {
    co_await MoveToTarget();
    // The next pass is at the next frame: one pass, and at most one step, a frame.
    co_await NextFrame{};
  }
}

Routine LionKingAnimationsOnly::MoveToTarget() {
  if (!IsLionKingCalled()) {
    Request("Sit");
    co_return;
  }
  for (;;) {
    const Object* hyena = Hyena.Get();
    if (!hyena) {
      GetLog().WarningOnce("lion-king-hyena:" + GetObject().Path(),
                           "object " + GetObject().Path() + ", field Hyena: not set; it stays where it is");
      co_return;
    }
    const glm::vec3 goal = hyena->Position();
    // Tested before the step, from where it stands: once close it keeps its last state.
    if (glm::distance(GetObject().Position(), goal) <= kReach) co_return;
    if (!IsLionKingCalled()) {
      Request("Sit");
      co_return;
    }
    const float dt = GetWorld().time.DeltaTime();
    FaceTowards(GetObject(), goal, rotationSpeed, dt);
    MoveTowards(GetObject(), goal, speed, dt);
    Request("Run");
    co_await NextFrame{};
  }
}

}  // namespace jp
