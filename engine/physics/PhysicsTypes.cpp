// Scene-file registration of the physics components.
#include "engine/physics/PhysicsTypes.h"

#include "engine/content/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace jp {

namespace {

// Describes each physics component to the registry as named fields and operations, every one bound
// to a member pointer. ColliderFields adds the part the colliders share and hands the same builder
// back, so RegisterPhysicsTypes can chain the fields of one shape straight after it. RigidBody is
// not a collider and lists its members directly.
template <class T>
TypeBuilder<T>& ColliderFields(TypeBuilder<T>& type) {
  // The shared fields live in Collider; name them as members of T for the builder.
  return type.Field("center", static_cast<glm::vec3 T::*>(&Collider::center))
      .Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger))
      .Field("layer", static_cast<int T::*>(&Collider::layer))
      .Field("cameraOnly", static_cast<bool T::*>(&Collider::cameraOnly))
      .Op("SetIsTrigger", &T::SetIsTrigger)
      .Op("SetEnabled", &T::SetEnabled)
      .Op("SyncTransform", &T::SyncTransform);
}

}  // namespace

// ColliderFields takes its builder by non-const reference, so each collider's builder is first
// stored in a named variable; the braces let every block reuse the name `type`.
void RegisterPhysicsTypes(ComponentRegistry& registry) {
  {
    auto type = registry.Add<BoxCollider>("BoxCollider");
    ColliderFields(type).Field("size", &BoxCollider::size);
  }
  {
    auto type = registry.Add<SphereCollider>("SphereCollider");
    ColliderFields(type).Field("radius", &SphereCollider::radius);
  }
  {
    auto type = registry.Add<CapsuleCollider>("CapsuleCollider");
    ColliderFields(type).Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
  }
  {
    auto type = registry.Add<MeshCollider>("MeshCollider");
    ColliderFields(type).Field("vertices", &MeshCollider::vertices).Field("indices", &MeshCollider::indices);
  }
  {
    auto type = registry.Add<TerrainCollider>("TerrainCollider");
    ColliderFields(type)
        .Field("resolution", &TerrainCollider::resolution)
        .Field("size", &TerrainCollider::size)
        .Field("heights", &TerrainCollider::heights);
  }
  // isKinematic and useGravity appear both as fields and through operations because the body reads
  // the fields only at switch-on: a scene file sets the starting value, while a live body has to
  // be changed with SetKinematic or SetUseGravity.
  registry.Add<RigidBody>("RigidBody")
      .Field("mass", &RigidBody::mass)
      .Field("isKinematic", &RigidBody::isKinematic)
      .Field("useGravity", &RigidBody::useGravity)
      .Field("freezeRotation", &RigidBody::freezeRotation)
      .Field("drag", &RigidBody::drag)
      .Field("angularDrag", &RigidBody::angularDrag)
      .Op("SetKinematic", &RigidBody::SetKinematic)
      .Op("SetUseGravity", &RigidBody::SetUseGravity)
      .Op("SetEnabled", &RigidBody::SetEnabled);
}

}  // namespace jp
