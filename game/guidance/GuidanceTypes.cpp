// Scene-file names, fields and event operations of the guide path, the animation-only actors, the
// hyena and the lion king, and the spawn marker.
#include "game/guidance/GuidanceTypes.h"

#include "engine/content/Registry.h"
#include "game/guidance/AnimationsOnly.h"
#include "game/guidance/LionKingAnimationsOnly.h"
#include "game/guidance/MovePathTexture.h"
#include "game/guidance/PathDrawScript.h"
#include "game/guidance/PlayerController.h"
#include "game/guidance/PlayerMovementController.h"
#include "game/guidance/PlayerSpawnPosition.h"
#include "game/guidance/TargetArrow.h"

namespace jp {

namespace {

// The fields every animation-only actor shares; the base's member spelled out for deduction.
template <class T>
TypeBuilder<T> AnimationOnlyFields(TypeBuilder<T> type) {
  // Each T must have its own SelectedAnimation and a static Names() table, because the enum type
  // differs from class to class.
  type.Field("AnimationInitalPlayDelay", static_cast<float T::*>(&AnimationOnlyActor::AnimationInitalPlayDelay))
      .EnumField("SelectedAnimation", &T::SelectedAnimation, T::Names());
  // Handing the builder back lets the caller chain the fields and operations of its own type.
  return type;
}

}  // namespace

// Each string is what scene files refer to, so it must keep its exact spelling,
// "AnimationInitalPlayDelay" and "AimationChanged" included, even if the C++ member is renamed.
void RegisterGuidanceTypes(ComponentRegistry& registry) {
  registry.Add<PlayerController>("PlayerController").Field("PathDirectionStartPos", &PlayerController::PathDirectionStartPos);
  // Initialize is a routine with a delay, so a plain member operation would not run it. The lambda
  // turns the event's float argument into that delay and starts the routine on the path object
  // itself; an argument of 2 draws the path two game seconds later.
  registry.Add<PathDrawScript>("PathDrawScript")
      .Field("PathDirectionStartPos", &PathDrawScript::PathDirectionStartPos)
      .Field("PathHeightOffset", &PathDrawScript::PathHeightOffset)
      .Op("Initialize", ArgKind::Float,
          [](PathDrawScript& p, const Argument& a) { p.StartRoutine(p.Initialize(ArgAs<float>(a))); });
  registry.Add<TargetArrow>("TargetArrow").Field("Arrow", &TargetArrow::Arrow).Field("Margin", &TargetArrow::Margin)
      .Field("BottomMargin", &TargetArrow::BottomMargin);
  registry.Add<MovePathTexture>("MovePathTexture").Field("scrollSpeed", &MovePathTexture::scrollSpeed);
  // The shared fields are added first, then the returned builder takes what only this type has.
  AnimationOnlyFields(registry.Add<AnimationsOnly>("AnimationsOnly"))
      .Op("AimationChanged", &AnimationsOnly::AimationChanged);
  AnimationOnlyFields(registry.Add<ElderLionAnimations>("ElderLionAnimations"))
      .Op("PlayStandAimation", &ElderLionAnimations::PlayStandAimation);
  AnimationOnlyFields(registry.Add<PlayerMovementController>("PlayerMovementController"))
      .Field("HyenaWayPoint", &PlayerMovementController::HyenaWayPoint)
      .Field("RunAway", &PlayerMovementController::RunAway)
      .Field("speed", &PlayerMovementController::speed)
      .Field("rotationSpeed", &PlayerMovementController::rotationSpeed)
      .Op("PlayStandAimation", &PlayerMovementController::PlayStandAimation);
  // The inherited delay and selected animation are accepted from the scene, but the start state is
  // not played for this type. Hyena must be set for it to run once called.
  AnimationOnlyFields(registry.Add<LionKingAnimationsOnly>("LionKingAnimationsOnly"))
      .Field("Hyena", &LionKingAnimationsOnly::Hyena)
      .Field("speed", &LionKingAnimationsOnly::speed)
      .Field("rotationSpeed", &LionKingAnimationsOnly::rotationSpeed);
  // Has no fields to fill; the scene only triggers its operation.
  registry.Add<PlayerSpawnPosition>("PlayerSpawnPosition")
      .Op("SetPlayerSpawnPosition", &PlayerSpawnPosition::SetPlayerSpawnPosition);
}

}  // namespace jp
