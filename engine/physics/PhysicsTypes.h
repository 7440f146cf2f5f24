// Scene-file registration of the physics components.
#pragma once

namespace jp {

class ComponentRegistry;

// Registers BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, TerrainCollider
// and RigidBody with their fields and the operations SetIsTrigger, SetEnabled,
// SetKinematic and SetUseGravity.
void RegisterPhysicsTypes(ComponentRegistry& registry);

}  // namespace jp
