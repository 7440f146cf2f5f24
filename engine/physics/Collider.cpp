// Collider components: switching in and out of the physics world, and their triangles
// for navigation meshes.
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace jp {

namespace {

// Appends a box of local half size `half` around local `center`, transformed by `m`.
void AppendBox(const glm::mat4& m, const glm::vec3& center, const glm::vec3& half, std::vector<glm::vec3>& v,
               std::vector<int>& idx) {
  // Indices count from the vertices already in `v`, so many colliders can share one pair of lists:
  // with 16 there before, face {0, 2, 3, 1} uses 16, 18, 19 and 17.
  const int base = static_cast<int>(v.size());
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the signs of x, y and z: i = 5 is +x, -y, +z. kFaces relies on this
    // numbering.
    const glm::vec3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    v.push_back(glm::vec3(m * glm::vec4(center + corner, 1)));
  }
  // Faces as corner quads, counter-clockwise seen from outside.
  static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : kFaces) idx.insert(idx.end(), {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
}

// An upright prism of `sides` around local `center`: coarse stand-in for round shapes.
void AppendPrism(const glm::mat4& m, const glm::vec3& center, float radius, float halfHeight,
                 std::vector<glm::vec3>& v, std::vector<int>& idx) {
  constexpr int kSides = 8;
  const int base = static_cast<int>(v.size());
  for (int i = 0; i < kSides; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kSides;
    const glm::vec3 ring(radius * std::cos(a), 0, radius * std::sin(a));
    v.push_back(glm::vec3(m * glm::vec4(center + ring + glm::vec3(0, -halfHeight, 0), 1)));
    v.push_back(glm::vec3(m * glm::vec4(center + ring + glm::vec3(0, halfHeight, 0), 1)));
  }
  for (int i = 0; i < kSides; ++i) {
    // Bottom and top points alternate, so side i starts at base + 2i. The modulo closes the ring:
    // with base 0, side 7 joins 14 and 15 to 0 and 1.
    const int b0 = base + 2 * i, t0 = b0 + 1, b1 = base + 2 * ((i + 1) % kSides), t1 = b1 + 1;
    idx.insert(idx.end(), {b0, t0, t1, b0, t1, b1});  // side
    // Both fans start at the first ring point. Sides 0 and 7 already touch it and would give empty
    // triangles, so six triangles close each end.
    if (i >= 1 && i + 1 < kSides) {
      idx.insert(idx.end(), {base + 1, t1, t0});  // top fan
      idx.insert(idx.end(), {base, b0, b1});      // bottom fan
    }
  }
}

}  // namespace

Collider::~Collider() {
  // physics_ stays set while the body is parked, so this frees that one too. The service nulls it
  // when it is destroyed first.
  if (physics_) physics_->Forget(*this);
}

// Builds the body before play, so that the first switch-on builds nothing either.
void Collider::OnPrepare() {
  if (Physics* physics = GetWorld().GetService<Physics>()) physics->Prepare(*this);
}

void Collider::OnSwitchOn() {
  Physics* physics = GetWorld().GetService<Physics>();
  if (!physics) {
    GetLog().WarningOnce("physics-missing",
                         "collider on " + GetObject().Path() + ": no Physics service in this world; colliders do nothing");
    return;
  }
  physics->Add(*this);
}

void Collider::OnSwitchOff() {
  // The body is parked, not freed, and physics_ stays set; the next Add takes it back under a new
  // serial.
  if (physics_) physics_->Remove(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger == trigger) return;
  isTrigger = trigger;
  // Rebuild keeps the body's serial, so a pair that still overlaps neither leaves nor enters
  // again. Out of the world it does nothing, and Add reads the flag later.
  if (physics_) physics_->Rebuild(*this);
}

void Collider::SyncTransform() {
  if (physics_) physics_->Rebuild(*this);
}

RigidBody* Collider::AttachedRigidBody() const {
  // The nearest live rigid body wins, starting with the collider's own object; one that is
  // switched off is passed over.
  for (Object* o = &GetObject(); o; o = o->Parent())
    if (RigidBody* rb = o->GetComponent<RigidBody>(); rb && rb->IsLive()) return rb;
  return nullptr;
}

void BoxCollider::AppendTriangles(std::vector<glm::vec3>& v, std::vector<int>& idx) const {
  AppendBox(GetObject().WorldMatrix(), center, glm::abs(size) * 0.5f, v, idx);
}

void SphereCollider::AppendTriangles(std::vector<glm::vec3>& v, std::vector<int>& idx) const {
  AppendPrism(GetObject().WorldMatrix(), center, std::abs(radius), std::abs(radius), v, idx);
}

void CapsuleCollider::AppendTriangles(std::vector<glm::vec3>& v, std::vector<int>& idx) const {
  // The half height never drops below the radius: radius 0.5 with height 0.6 gives 0.5, as for a
  // sphere.
  AppendPrism(GetObject().WorldMatrix(), center, std::abs(radius), std::max(std::abs(height) * 0.5f, std::abs(radius)),
              v, idx);
}

void MeshCollider::AppendTriangles(std::vector<glm::vec3>& v, std::vector<int>& idx) const {
  const glm::mat4 m = GetObject().WorldMatrix();
  const int base = static_cast<int>(v.size());
  const int n = static_cast<int>(vertices.size());
  // `center` is not added: the physics body subtracts it from the vertices and puts it back
  // through its offset, so both agree.
  for (const glm::vec3& p : vertices) v.push_back(glm::vec3(m * glm::vec4(p, 1)));
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Tested before base is added, since a bad index could otherwise land on another collider's
    // vertex. Only this triangle is dropped.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    idx.insert(idx.end(), {base + a, base + b, base + c});
  }
}

float TerrainCollider::HeightAt(int x, int z) const {
  if (x < 0 || z < 0 || x >= resolution || z >= resolution) return 0;
  // Widened before multiplying, so a large grid cannot overflow int. With resolution 3, sample (1,
  // 2) is heights[7].
  const std::size_t i = static_cast<std::size_t>(z) * resolution + x;
  return i < heights.size() ? heights[i] * size.y : 0.0f;
}

void TerrainCollider::AppendTriangles(std::vector<glm::vec3>& v, std::vector<int>& idx) const {
  // One sample per side would divide by zero below.
  if (resolution < 2) return;
  const glm::mat4 m = GetObject().WorldMatrix();
  const int base = static_cast<int>(v.size());
  const float dx = size.x / static_cast<float>(resolution - 1);
  const float dz = size.z / static_cast<float>(resolution - 1);
  for (int z = 0; z < resolution; ++z)
    for (int x = 0; x < resolution; ++x)
      v.push_back(glm::vec3(m * glm::vec4(center + glm::vec3(x * dx, HeightAt(x, z), z * dz), 1)));
  for (int z = 0; z + 1 < resolution; ++z)
    for (int x = 0; x + 1 < resolution; ++x) {
      // With resolution 3 and base 0, the cell at x = 1, z = 0 has a = 1, b = 2, c = 4, d = 5.
      // This needs the vertices pushed row by row, as above.
      const int a = base + z * resolution + x, b = a + 1, c = a + resolution, d = c + 1;
      idx.insert(idx.end(), {a, c, d, a, d, b});  // counter-clockwise seen from above
    }
}

}  // namespace jp
