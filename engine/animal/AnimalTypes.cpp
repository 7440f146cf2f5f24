// Scene-file registration of the animal controller, the follow rig, the camera
// touch area and the button relay.
#include "engine/animal/AnimalTypes.h"

#include "engine/animal/AnimalController.h"
#include "engine/animal/CameraDragArea.h"
#include "engine/animal/FollowRig.h"
#include "engine/animal/PlayerAnimalActions.h"
#include "engine/content/Registry.h"

namespace jp {

// Binds text names to the members of four component types, so that scene data can set fields and
// scene events can call operations without compiled code naming them. Each Add starts a chain:
// Field ties a key to a member, Custom runs a lambda where the target lies inside another object,
// and Op exposes a method. The strings are the contract with saved scenes, so renaming one orphans
// data that uses it, while a C++ member can be renamed freely if its string stays.
void RegisterAnimalTypes(ComponentRegistry& registry) {
  // Damage and Heal go through SetHealth, so an event is clamped like any other change: Damage 30
  // at health 20 gives 0 and the animal dies. SetStartState matters only before OnFirstRun, which
  // reads startState once.
  registry.Add<AnimalController>("AnimalController")
      .Field("playerControlled", &AnimalController::playerControlled)
      .Field("walkSpeed", &AnimalController::walkSpeed)
      .Field("runSpeed", &AnimalController::runSpeed)
      .Field("run", &AnimalController::run)
      .Field("acceleration", &AnimalController::acceleration)
      .Field("turnSpeed", &AnimalController::turnSpeed)
      .Field("jumpSpeed", &AnimalController::jumpSpeed)
      .Field("gravity", &AnimalController::gravity)
      .Field("maxSlope", &AnimalController::maxSlope)
      .Field("stepOffset", &AnimalController::stepOffset)
      .Field("radius", &AnimalController::radius)
      .Field("height", &AnimalController::height)
      .Field("attackDuration", &AnimalController::attackDuration)
      .Field("eatDuration", &AnimalController::eatDuration)
      .Field("attackCollider", &AnimalController::attackCollider)
      .Field("camera", &AnimalController::camera)
      .Field("startState", &AnimalController::startState)
      .Custom("health", [](AnimalController& c, const nlohmann::json& j, LoadContext& ctx) {
        // Written raw, not through SetHealth, which would clamp against the maximum of the moment:
        // health 150 read before maxHealth 200 would be cut to the default 100. OnCreate clamps
        // the value and derives dead_ from it.
        FieldCodec<float>::Read(j, c.Health().value, ctx);
      })
      .Custom("maxHealth", [](AnimalController& c, const nlohmann::json& j, LoadContext& ctx) {
        // SetMaxHealth would lower the health and fire onChanged at once; the raw write leaves
        // that to OnCreate, which fires nothing.
        FieldCodec<float>::Read(j, c.Health().maximum, ctx);
      })
      .Custom("onHealthChanged", [](AnimalController& c, const nlohmann::json& j, LoadContext& ctx) {
        FieldCodec<SceneEvent>::Read(j, c.Health().onChanged, ctx);
      })
      .Op("Jump", &AnimalController::Jump)
      .Op("Attack", &AnimalController::Attack)
      .Op("Eat", &AnimalController::Eat)
      .Op("SetRun", &AnimalController::SetRun)
      .Op("ToggleRun", &AnimalController::ToggleRun)
      .Op("Damage", &AnimalController::Damage)
      .Op("Heal", &AnimalController::Heal)
      .Op("SetHealth", &AnimalController::SetHealth)
      .Op("SetMaxHealth", &AnimalController::SetMaxHealth)
      .Op("SetStartState", &AnimalController::SetStartState);

  registry.Add<FollowRig>("FollowRig")
      .Field("target", &FollowRig::target)
      .Field("camera", &FollowRig::camera)
      .Field("distance", &FollowRig::distance)
      .Field("height", &FollowRig::height)
      .Field("lookHeight", &FollowRig::lookHeight)
      .Field("damping", &FollowRig::damping)
      .Field("yawSpeed", &FollowRig::yawSpeed)
      .Field("dragDegreesPerPixel", &FollowRig::dragDegreesPerPixel)
      .Field("dragAreas", &FollowRig::dragAreas)
      .Field("dragRect", &FollowRig::dragRect)
      .Field("avoidWalls", &FollowRig::avoidWalls)
      .Op("Restart", &FollowRig::Restart)
      .Op("Turn", &FollowRig::Turn);

  // Has no operations: a scene can choose what the event triggers, but has nothing to call here.
  registry.Add<CameraDragArea>("CameraDragArea").Field("onPointerDown", &CameraDragArea::onPointerDown);

  // These names match operations of AnimalController, so keep both sets in step.
  registry.Add<PlayerAnimalActions>("PlayerAnimalActions")
      .Op("Jump", &PlayerAnimalActions::Jump)
      .Op("Attack", &PlayerAnimalActions::Attack)
      .Op("Eat", &PlayerAnimalActions::Eat)
      .Op("SetRun", &PlayerAnimalActions::SetRun)
      .Op("ToggleRun", &PlayerAnimalActions::ToggleRun);
}

}  // namespace jp
