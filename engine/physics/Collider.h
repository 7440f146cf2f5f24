// Collider components: the shapes that take part in physics, triggers, taps and queries.
//
// A collider is in the physics world while it is live (its own switch and its object on
// in the hierarchy); switching either off takes it out and ends its trigger pairs. Its
// body is built once, when the object joins the world, and kept while it is out, so
// switching it on and off in play builds nothing (only a changed shape is rebuilt). The
// object's tag is read from the object whenever a callback wants it.
//
// Motion: a collider on an object with a RigidBody is that body's shape (the first
// collider of the object; further colliders there, and colliders on descendants of a
// rigid body's object, follow their object's transform every step). A collider with no
// rigid body above it is static: it is placed when it switches on; after moving it by
// code, call SyncTransform() (or give it a kinematic RigidBody).
//
// Camera-only colliders (`cameraOnly`) are scenery that cameras keep out of and nothing
// else touches, such as the crowns of trees that animals walk under: bodies pass through
// them, triggers never pair with them, navigation meshes leave them out, and queries see
// them only when they ask (QueryFilter::hitCameraOnly).
//
// Sizes are in the object's local units: the object's world scale multiplies them.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace jp {

class Physics;
class RigidBody;
namespace physics_detail {
struct Body;
}

class Collider : public Component {
 public:
  ~Collider() override;

  glm::vec3 center{0};  // shape centre in the object's local space
  bool isTrigger = false;  // read at switch-on; use SetIsTrigger while live
  int layer = 0;           // 0..31, matched against a query's layer mask
  bool cameraOnly = false;  // for cameras alone (see above)

  // Makes the collider a trigger (overlaps only) or solid, keeping its pairs' state.
  void SetIsTrigger(bool trigger);
  bool IsTrigger() const { return isTrigger; }
  // Applies changed fields (size, center, layer, cameraOnly) and the object's current transform.
  void SyncTransform();
  // The rigid body this collider moves with (on its object or an ancestor), or null.
  RigidBody* AttachedRigidBody() const;
  // True while the collider is in a physics world.
  bool InWorld() const { return body_ != nullptr; }

  // Appends the shape's triangles in world space (counter-clockwise seen from outside);
  // indices refer to `vertices` as it grows. Spheres and capsules give a coarse prism.
  virtual void AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const = 0;

  void OnPrepare() override;
  void OnSwitchOn() override;
  void OnSwitchOff() override;

 private:
  friend class Physics;
  Physics* physics_ = nullptr;              // the service holding its body, in the world or kept out
  physics_detail::Body* body_ = nullptr;    // owned by physics_; null while out of the world
  physics_detail::Body* parked_ = nullptr;  // owned by physics_: the body kept while out
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1};  // full edge lengths, local units
  void AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // local units; the largest world scale axis applies
  void AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;
};

// Upright along the object's Y axis (the only direction characters need).
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  // local units; the larger of the X and Z world scales applies
  float height = 2;     // end to end including both caps; at least 2 × radius
  void AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;
};

// A static triangle mesh given by code or the scene (ramps, level geometry). On an
// object with a rigid body it can only be kinematic; a dynamic one is made kinematic
// with a warning.
class MeshCollider : public Collider {
 public:
  std::vector<glm::vec3> vertices;  // local space
  std::vector<int> indices;         // three per triangle, counter-clockwise seen from outside
  void AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;
};

// A heightfield of resolution × resolution samples spanning size.x by size.z from the
// object's position (its corner) towards +X and +Z; heights are 0..1 of size.y.
class TerrainCollider : public Collider {
 public:
  int resolution = 2;          // samples per side, at least 2
  glm::vec3 size{100, 10, 100};  // metres: width (X), full height (Y), length (Z)
  std::vector<float> heights;  // resolution² values, row by row along +X, rows along +Z; empty = flat
  float HeightAt(int x, int z) const;  // local height in metres of sample (x, z)
  void AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;
};

}  // namespace jp
