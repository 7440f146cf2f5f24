// Registers the animal module's component types with their scene-file fields
// and event operations.
#pragma once

namespace jp {

class ComponentRegistry;

// "AnimalController", "FollowRig", "CameraDragArea" and "PlayerAnimalActions".
void RegisterAnimalTypes(ComponentRegistry& registry);

}  // namespace jp
