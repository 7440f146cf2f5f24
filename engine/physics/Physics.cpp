// The physics service on Bullet: bodies for colliders, the fixed step, trigger and
// contact bookkeeping, event delivery, taps and queries.
#include "engine/physics/Physics.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <glm/gtx/quaternion.hpp>
#include <cmath>
#include <memory>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace jp {

namespace physics_detail {

// Keeps one Bullet rigid body for each registered collider and carries transforms between scene
// objects and Bullet. A fixed step hands kinematic poses and moves made by code to Bullet,
// simulates once, writes dynamic poses back, compares the sorted pair lists with those of the step
// before, and then delivers the queued events, so their callbacks run after Bullet has finished. A
// change of shape, motion or trigger flag goes through Configure, which makes a new Bullet object
// under the same registration. Queries and pair tests get from a Bullet object to its collider
// through the user pointer.
enum class Motion { Static, Kinematic, Dynamic };

// Broadphase groups. Static colliders never pair with each other, camera-only ones with
// nothing, and every group answers queries.
constexpr int kStaticGroup = 1;
constexpr int kKinematicGroup = 2;
constexpr int kDynamicGroup = 4;
constexpr int kQueryGroup = 8;
constexpr int kCameraOnlyGroup = 16;
constexpr int kAllGroups = kStaticGroup | kKinematicGroup | kDynamicGroup | kQueryGroup;

// What a collider's shape was built from: a body kept out of the world is rebuilt on its
// next switch-on only when one of these has changed meanwhile.
struct ShapeKey {
  int kind = -1;            // box, sphere, capsule, mesh, terrain
  glm::vec4 size{0};        // the kind's sizes (a terrain's resolution in w)
  glm::vec3 center{0};
  glm::vec3 scale{0};       // the object's world scale
  std::uint64_t content = 0;  // a mesh's or terrain's numbers, hashed
  bool operator==(const ShapeKey&) const = default;
};

struct Body {
  Collider* collider = nullptr;  // valid while registered: Remove/Forget run before it goes
  Ref<Collider> owner;           // for the service's own destruction, when the world may be gone
  RigidBody* rigid = nullptr;    // set when this collider is its rigid body's shape
  std::uint64_t serial = 0;      // registration order; pairs sort by it so events are reproducible
  std::size_t index = 0;         // place in Impl::bodies (or Impl::parked), for removal without a search
  ShapeKey key;                  // what `shape` was built from
  Motion motion = Motion::Static;
  bool trigger = false;
  bool cameraOnly = false;
  bool convex = true;
  glm::vec3 scale{1};            // the object's world scale the shape was built for
  glm::vec3 offset{0};           // collider centre in world-scaled local units
  glm::vec3 lastPosition{0};     // object transform last written by a dynamic body
  glm::quat lastRotation{1, 0, 0, 0};
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;  // for MeshCollider
  std::vector<float> meshVertices;
  std::vector<int> meshIndices;
  std::vector<float> heights;                        // for TerrainCollider; Bullet reads it in place
  std::unique_ptr<btDefaultMotionState> motionState;  // kinematic bodies report their moves through it
  std::unique_ptr<btRigidBody> object;
  bool inWorld = false;
  bool fresh = true;  // (re)built since the last step: its overlaps must be tested anew
};

}  // namespace physics_detail

using physics_detail::Body;
using physics_detail::Motion;
using physics_detail::ShapeKey;
using physics_detail::kAllGroups;
using physics_detail::kCameraOnlyGroup;
using physics_detail::kDynamicGroup;
using physics_detail::kKinematicGroup;
using physics_detail::kQueryGroup;
using physics_detail::kStaticGroup;

namespace {

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Bullet's constructor takes x, y, z, w and glm's takes w first, hence the different orders in the
// two directions.
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Gives null for a Bullet object without a user pointer, such as the probe in OverlapSphere.
Body* BodyOf(const btCollisionObject* o) { return o ? static_cast<Body*>(o->getUserPointer()) : nullptr; }

// FNV-1a over a run of numbers.
template <class T>
std::uint64_t Hash(std::uint64_t h, const std::vector<T>& values) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
  for (std::size_t i = 0; i < values.size() * sizeof(T); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

ShapeKey KeyOf(const Collider& c) {
  ShapeKey key;
  key.center = c.center;
  key.scale = glm::abs(c.GetObject().LossyScale());
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    key.kind = 0;
    key.size = glm::vec4(box->size, 0);
  } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    key.kind = 1;
    key.size.x = sphere->radius;
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    key.kind = 2;
    key.size = {capsule->radius, capsule->height, 0, 0};
  } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
    key.kind = 3;
    key.content = Hash(Hash(14695981039346656037ull, mesh->vertices), mesh->indices);
  } else if (auto* terrain = dynamic_cast<const TerrainCollider*>(&c)) {
    key.kind = 4;
    key.size = glm::vec4(terrain->size, static_cast<float>(terrain->resolution));
    key.content = Hash(14695981039346656037ull, terrain->heights);
  }
  return key;
}

// Takes a body out of a list in any order, without a search.
std::unique_ptr<Body> TakeFrom(std::vector<std::unique_ptr<Body>>& list, Body& body) {
  const std::size_t at = body.index;
  if (at + 1 != list.size()) {
    std::swap(list[at], list.back());
    list[at]->index = at;
  }
  std::unique_ptr<Body> taken = std::move(list.back());
  list.pop_back();
  return taken;
}

void PutInto(std::vector<std::unique_ptr<Body>>& list, std::unique_ptr<Body> body) {
  body->index = list.size();
  list.push_back(std::move(body));
}

// The root itself counts as under the root, so ignoring an object also ignores its own colliders.
bool IsUnder(const Object* o, const Object* root) {
  for (; o; o = o->Parent())
    if (o == root) return true;
  return false;
}

bool Passes(const Body* b, const QueryFilter& filter) {
  if (!b || !b->collider) return false;
  if (b->trigger && !filter.hitTriggers) return false;
  if (b->cameraOnly && !filter.hitCameraOnly) return false;
  const int layer = b->collider->layer;
  if (layer < 0 || layer > 31 || !(filter.layerMask & (1u << layer))) return false;
  if (filter.ignore && IsUnder(&b->collider->GetObject(), filter.ignore)) return false;
  return true;
}

// A pair of registered bodies, ordered by serial.
struct Pair {
  std::uint64_t lo = 0, hi = 0;
  Body* a = nullptr;  // the body with serial lo
  Body* b = nullptr;
  bool entered = false;  // OnTriggerEntered was delivered (only such pairs are left)
  // Compares serials and not addresses, so the order is the same from run to run and a search key
  // needs no bodies.
  bool operator<(const Pair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
  bool operator==(const Pair& o) const { return lo == o.lo && hi == o.hi; }
};

// Serials 5 and 2 give lo 2 and hi 5 whichever comes first, so one pair cannot appear in two
// forms.
Pair MakePair(Body* x, Body* y) {
  if (x->serial > y->serial) std::swap(x, y);
  return {x->serial, y->serial, x, y, false};
}

enum class EventKind { Entered, Left, Contact };

// Holds handles because a callback may destroy a collider before the event's turn. The serials
// tell a collider that left and came back, with a new serial, from the one that was queued.
struct Event {
  EventKind kind;
  Ref<Collider> a, b;
  std::uint64_t serialA, serialB;
};

}  // namespace

struct Physics::Impl {
  // The dispatcher knows its service, so the near callback can reach the pair bookkeeping.
  class Dispatcher : public btCollisionDispatcher {
   public:
    Dispatcher(btCollisionConfiguration* config, Impl* impl) : btCollisionDispatcher(config), impl(impl) {}
    Impl* impl;
  };

  explicit Impl(Physics& owner)
      : self(owner),
        dispatcher(&config, this),
        world(&dispatcher, &broadphase, &solver, &config) {
    dispatcher.setNearCallback(&Impl::NearCallback);
    triggerNow.reserve(256);
    triggerPrev.reserve(256);
    contactNow.reserve(256);
    contactPrev.reserve(256);
    events.reserve(64);
    spareLeaves.reserve(16);
    leftNow.reserve(16);
  }

  Physics& self;
  // The order of these members matters: the dispatcher takes the address of config, and the world
  // takes those of the other four. Bodies are declared later and would be destroyed before the
  // world, so the destructor of Physics takes them out of it first.
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  World* installed = nullptr;

  std::vector<std::unique_ptr<Body>> bodies;  // in the world, any order: events sort by serial
  std::vector<std::unique_ptr<Body>> parked;  // built, out of the world, kept for their colliders' next switch-on
  std::vector<Ref<RigidBody>> rigidBodies;    // live rigid bodies that point at this service
  std::uint64_t nextSerial = 1;

  std::vector<Pair> triggerNow, triggerPrev;  // overlapping pairs with a trigger, sorted
  std::vector<Pair> contactNow, contactPrev;  // touching solid pairs, sorted
  std::vector<Event> events;                  // this step's, delivered after it
  std::vector<Event> spareLeaves;             // DropPairs' list, kept for its capacity
  std::vector<Event> leftNow;                 // scratch for a collider leaving at once
  btManifoldArray manifolds;
  // True while Deliver walks the events; DropPairs then queues its leave events instead of calling
  // components from inside another callback.
  bool delivering = false;

  // --- pairs found during Bullet's narrow phase ---
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    Impl& impl = *static_cast<Dispatcher&>(d).impl;
    auto* oa = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* ob = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    Body* a = BodyOf(oa);
    Body* b = BodyOf(ob);
    if (!a || !b) return;
    if (a->trigger || b->trigger) {
      // Two convex shapes need just a yes or no here, so Bullet is not asked for contact points.
      if (impl.self.settings_.triggersSkipContacts && a->convex && b->convex) {
        // Nothing asleep or static has moved since the last step: the answer stands.
        const bool resting = !oa->isActive() && !ob->isActive() && !a->fresh && !b->fresh;
        // Diff takes a pair missing from triggerNow as having come apart, so a resting pair has to
        // be added again from the last answer. Kinematic bodies never rest here, because Configure
        // disables their deactivation.
        if (resting ? impl.WasOverlapping(a, b) : ConvexOverlap(*a, *b)) impl.triggerNow.push_back(MakePair(a, b));
        return;
      }
      // Non-convex partners (and the comparison setup): let Bullet build the manifold and read it.
      btCollisionDispatcher::defaultNearCallback(pair, d, info);
      // The default callback can leave m_algorithm null when it declines to test a pair; such a
      // pair counts as not overlapping.
      if (pair.m_algorithm && ManifoldTouches(impl, *pair.m_algorithm)) impl.triggerNow.push_back(MakePair(a, b));
      return;
    }
    // Solid pairs need a dynamic body to matter: kinematic and static shapes never push each other.
    if (a->motion != Motion::Dynamic && b->motion != Motion::Dynamic) return;
    // Nothing is recorded for solid pairs at this point: Diff reads them from the dispatcher's
    // manifolds after the step.
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
  }

  // Overlap of two convex shapes without contact points: GJK on the shapes' cores, which
  // Bullet's margins then round out to the real surfaces.
  static bool ConvexOverlap(const Body& a, const Body& b) {
    // Trigger zones are mostly boxes: the other shape's bounds in the box's frame settle
    // the common cases (wholly inside, wholly apart) without GJK.
    for (const auto& [zone, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
      // The loop tries both orders, so the box may be either body. Without a trigger box the whole
      // test falls to GJK below.
      if (!zone->trigger || zone->shape->getShapeType() != BOX_SHAPE_PROXYTYPE) continue;
      const btVector3 half = static_cast<const btBoxShape*>(zone->shape.get())->getHalfExtentsWithMargin();
      // The other body's pose in the box's own frame, where the box is centred on the origin and
      // aligned with the axes, so plain comparisons suffice.
      const btTransform rel = zone->object->getWorldTransform().inverseTimes(other->object->getWorldTransform());
      btVector3 lo, hi;
      other->shape->getAabb(rel, lo, hi);
      // A gap on one axis is enough. With half.x = 2, bounds starting at x = 2.5 are apart
      // whatever y and z say.
      if (lo.x() > half.x() || hi.x() < -half.x() || lo.y() > half.y() || hi.y() < -half.y() || lo.z() > half.z() ||
          hi.z() < -half.z())
        return false;
      // Bounds contain their shape, so bounds wholly inside the box prove an overlap. Bounds that
      // cross a face prove nothing, as the shape may not fill them.
      if (lo.x() >= -half.x() && hi.x() <= half.x() && lo.y() >= -half.y() && hi.y() <= half.y() &&
          lo.z() >= -half.z() && hi.z() <= half.z())
        return true;
      // One undecided box is enough; a second box test is not tried before GJK.
      break;
    }
    auto* sa = static_cast<const btConvexShape*>(a.shape.get());
    auto* sb = static_cast<const btConvexShape*>(b.shape.get());
    const btTransform& ta = a.object->getWorldTransform();
    const btTransform& tb = b.object->getWorldTransform();
    btGjkEpaSolver2::sResults result;
    // A first search direction for GJK, from one centre to the other.
    const btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (!btGjkEpaSolver2::Distance(sa, ta, sb, tb, guess, result)) return true;  // cores intersect
    // With margins of 0.04 each, cores 0.07 apart overlap and cores 0.09 apart do not.
    return result.distance <= sa->getMargin() + sb->getMargin();
  }

  // Reads triggerPrev, which still holds the last step's pairs during the narrow phase because
  // Diff runs after the simulation.
  bool WasOverlapping(Body* a, Body* b) {
    const Pair p = MakePair(a, b);
    return std::binary_search(triggerPrev.begin(), triggerPrev.end(), p);
  }

  static bool ManifoldTouches(Impl& impl, btCollisionAlgorithm& algorithm) {
    // The scratch array is shared between calls and the algorithm appends to it, so it is emptied
    // first.
    impl.manifolds.resize(0);
    algorithm.getAllContactManifolds(impl.manifolds);
    for (int m = 0; m < impl.manifolds.size(); ++m) {
      const btPersistentManifold* manifold = impl.manifolds[m];
      for (int i = 0; i < manifold->getNumContacts(); ++i)
        if (manifold->getContactPoint(i).getDistance() <= kTouchDistance) return true;
    }
    return false;
  }

  // Contact points this close count as touching; Bullet keeps points a little apart too.
  static constexpr float kTouchDistance = 0.005f;

  // --- building bodies ---
  Motion ResolveMotion(Body& body) {
    Collider& c = *body.collider;
    Object& o = c.GetObject();
    // Cleared before each decision, because the collider may have stopped being its body's shape
    // since the last one.
    body.rigid = nullptr;
    RigidBody* rb = o.GetComponent<RigidBody>();
    // A rigid body counts here only while it is live and points at this service; otherwise the
    // search goes on with the ancestors below.
    if (rb && rb->physics_ == &self && rb->IsLive()) {
      // The object's first collider in the world is the body's shape.
      Collider* first = nullptr;
      // Component order decides, not the order of registration, and colliders without a body are
      // passed over. When the first collider switches off, the next one can therefore take over.
      for (std::size_t i = 0; i < o.ComponentCount() && !first; ++i)
        if (auto* other = dynamic_cast<Collider*>(o.ComponentAt(i)); other && other->body_) first = other;
      if (first == &c) {
        body.rigid = rb;
        if (rb->isKinematic) return Motion::Kinematic;
        if (!body.convex) {
          c.GetLog().WarningOnce("physics-nonconvex-" + o.Path(),
                                 "RigidBody on " + o.Path() + ": a mesh or terrain collider cannot be dynamic; it moves as kinematic");
          return Motion::Kinematic;
        }
        return Motion::Dynamic;
      }
      // A further collider on the same object moves with the object's transform and leaves `rigid`
      // null, so it never writes a pose back.
      return Motion::Kinematic;
    }
    // Starts at the parent because the object's own rigid body was dealt with above. A live one
    // further up makes this collider follow its object each step.
    for (Object* p = o.Parent(); p; p = p->Parent())
      if (RigidBody* up = p->GetComponent<RigidBody>(); up && up->IsLive()) return Motion::Kinematic;
    return Motion::Static;
  }

  void BuildShape(Body& body) {
    Collider& c = *body.collider;
    body.key = KeyOf(c);
    const glm::vec3 s = glm::abs(c.GetObject().LossyScale());
    body.scale = s;
    body.offset = c.center * s;
    body.convex = true;
    body.mesh.reset();
    if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
      body.shape = std::make_unique<btBoxShape>(ToBt(glm::max(glm::abs(box->size) * s * 0.5f, glm::vec3(1e-3f))));
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
      const float r = std::max(std::abs(sphere->radius) * std::max({s.x, s.y, s.z}), 1e-3f);
      body.shape = std::make_unique<btSphereShape>(r);
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) {
      const float r = std::max(std::abs(capsule->radius) * std::max(s.x, s.z), 1e-3f);
      const float between = std::max(std::abs(capsule->height) * s.y - 2 * r, 0.0f);
      body.shape = std::make_unique<btCapsuleShape>(r, between);
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
      BuildMesh(body, *mesh, s);
    } else if (auto* terrain = dynamic_cast<TerrainCollider*>(&c)) {
      BuildTerrain(body, *terrain, s);
    } else {
      body.shape = std::make_unique<btSphereShape>(0.5f);
    }
  }

  void BuildMesh(Body& body, const MeshCollider& mesh, const glm::vec3& s) {
    body.convex = false;
    body.meshVertices.clear();
    body.meshIndices.clear();
    const int n = static_cast<int>(mesh.vertices.size());
    for (const glm::vec3& v : mesh.vertices) {
      const glm::vec3 p = (v - mesh.center) * s;  // the centre goes into the body's offset
      body.meshVertices.insert(body.meshVertices.end(), {p.x, p.y, p.z});
    }
    // One bad index rejects the whole mesh here, since Bullet would read vertices by it, while
    // AppendTriangles just skips that triangle.
    bool bad = mesh.indices.size() % 3 != 0;
    for (int i : mesh.indices) bad = bad || i < 0 || i >= n;
    if (bad || mesh.indices.empty()) {
      mesh.GetLog().Warning("MeshCollider on " + mesh.GetObject().Path() +
                            (mesh.indices.empty() ? ": no triangles" : ": indices must come in threes and name existing vertices") +
                            "; it collides as a small box");
      body.convex = true;
      body.shape = std::make_unique<btBoxShape>(btVector3(0.05f, 0.05f, 0.05f));
      return;
    }
    // A copy, so later edits of the collider's arrays do not reach Bullet until the next rebuild.
    body.meshIndices = mesh.indices;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(body.meshIndices.size() / 3);
    // Bullet keeps these raw pointers, with strides of three ints for a triangle and three floats
    // for a vertex. The buffers must be complete before this point, because growing them could
    // move them.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(body.meshIndices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = n;
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(body.meshVertices.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    // On the heap because the triangle shape keeps a pointer to it.
    body.mesh = std::make_unique<btTriangleIndexVertexArray>();
    body.mesh->addIndexedMesh(part, PHY_INTEGER);
    // The second argument asks for compressed bounds in the shape's tree.
    body.shape = std::make_unique<btBvhTriangleMeshShape>(body.mesh.get(), true);
  }

  void BuildTerrain(Body& body, const TerrainCollider& t, const glm::vec3& s) {
    body.convex = false;
    int res = t.resolution;
    if (res < 2 || (!t.heights.empty() && t.heights.size() != static_cast<std::size_t>(res) * res)) {
      t.GetLog().Warning("TerrainCollider on " + t.GetObject().Path() + ": resolution " + std::to_string(res) +
                         " needs at least 2 and exactly resolution² heights (got " + std::to_string(t.heights.size()) +
                         "); it is flat");
      res = 2;
    }
    // Resized before data() is taken below, as Bullet goes on reading the heights from this
    // buffer.
    body.heights.assign(static_cast<std::size_t>(res) * res, 0.0f);
    // The range starts at 0 and so includes height 0: samples between 3 and 5 give lo 0 and hi 5,
    // and the centre used for the offset lies at 2.5.
    float lo = 0, hi = 0;
    for (int z = 0; z < res; ++z)
      for (int x = 0; x < res; ++x) {
        const float h = res == t.resolution ? t.HeightAt(x, z) * s.y : 0.0f;
        body.heights[static_cast<std::size_t>(z) * res + x] = h;
        lo = std::min(lo, h);
        hi = std::max(hi, h);
      }
    // Level ground would have bounds without thickness, so they are given 1 mm.
    if (hi - lo < 1e-3f) hi = lo + 1e-3f;
    // The 1 names Y as the up axis. Samples are one unit apart until the local scaling below
    // spreads them.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(res, res, body.heights.data(), lo, hi, 1, false);
    const glm::vec3 extent = glm::abs(t.size) * glm::vec3(s.x, 1, s.z);
    // There is one gap fewer than samples: 5 samples over 100 metres need a scale of 25. Y stays 1
    // because the heights already contain the object's scale.
    shape->setLocalScaling(btVector3(extent.x / (res - 1), 1, extent.z / (res - 1)));
    // Bullet centres a heightfield on its bounds; the terrain starts at its object's corner.
    body.offset = t.center * s + glm::vec3(extent.x * 0.5f, (lo + hi) * 0.5f, extent.z * 0.5f);
    body.shape = std::move(shape);
  }

  btTransform TransformOf(const Body& body) const {
    const Object& o = body.collider->GetObject();
    const glm::quat r = o.Rotation();
    // The offset turns with the object: offset (1, 0, 0) under a quarter turn about Y puts the
    // body's centre 1 unit towards -Z. WriteBackAfterStep undoes the same sum.
    return btTransform(ToBt(r), ToBt(o.Position() + r * body.offset));
  }

  // Puts the body into the Bullet world with its current motion and trigger flag.
  void Configure(Body& body) {
    if (body.inWorld) {
      world.removeRigidBody(body.object.get());
      body.inWorld = false;
    }
    const glm::vec3 keepVelocity = body.object && body.motion == Motion::Dynamic
                                       ? ToGlm(body.object->getLinearVelocity()) : glm::vec3(0);
    const glm::vec3 keepSpin = body.object && body.motion == Motion::Dynamic
                                   ? ToGlm(body.object->getAngularVelocity()) : glm::vec3(0);
    const Motion was = body.motion;
    body.motion = ResolveMotion(body);
    const btTransform xf = TransformOf(body);
    // A body switched on again reuses its motion state and Bullet body: made anew in place.
    if (body.motionState) *body.motionState = btDefaultMotionState(xf);
    else body.motionState = std::make_unique<btDefaultMotionState>(xf);

    float mass = 0;
    btVector3 inertia(0, 0, 0);
    if (body.motion == Motion::Dynamic) {
      mass = body.rigid->mass > 0 ? body.rigid->mass : 1.0f;
      if (body.rigid->mass <= 0)
        body.collider->GetLog().WarningOnce("physics-mass-" + body.collider->GetObject().Path(),
                                            "RigidBody on " + body.collider->GetObject().Path() +
                                                ": mass must be above 0; using 1");
      body.shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, body.motion == Motion::Kinematic ? body.motionState.get() : nullptr,
                                                  body.shape.get(), inertia);
    info.m_startWorldTransform = xf;
    if (body.object) {
      std::destroy_at(body.object.get());
      ::new (static_cast<void*>(body.object.get())) btRigidBody(info);
    } else {
      body.object = std::make_unique<btRigidBody>(info);
    }
    body.object->setUserPointer(&body);
    body.object->setWorldTransform(xf);

    int flags = body.object->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                     btCollisionObject::CF_KINEMATIC_OBJECT |
                                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
    int group = kDynamicGroup;
    int mask = kAllGroups;
    switch (body.motion) {
      case Motion::Static:
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        group = kStaticGroup;
        mask = kKinematicGroup | kDynamicGroup | kQueryGroup;
        break;
      case Motion::Kinematic:
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.object->setActivationState(DISABLE_DEACTIVATION);
        group = kKinematicGroup;
        break;
      case Motion::Dynamic: {
        const RigidBody& rb = *body.rigid;
        body.object->setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
        if (rb.freezeRotation) body.object->setAngularFactor(0);
        break;
      }
    }
    if (body.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body.cameraOnly) {
      flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      group = kCameraOnlyGroup;
      mask = kQueryGroup;
    }
    body.object->setCollisionFlags(flags);
    world.addRigidBody(body.object.get(), group, mask);
    body.inWorld = true;
    body.fresh = true;
    if (body.motion == Motion::Dynamic) {
      ApplyGravityFlag(body);
      if (was == Motion::Dynamic) {
        body.object->setLinearVelocity(ToBt(keepVelocity));
        body.object->setAngularVelocity(ToBt(keepSpin));
      }
      RigidBody& rb = *body.rigid;
      if (rb.hasPendingVelocity_) body.object->setLinearVelocity(ToBt(rb.pendingVelocity_));
      if (rb.pendingImpulse_ != glm::vec3(0)) body.object->applyCentralImpulse(ToBt(rb.pendingImpulse_));
      rb.hasPendingVelocity_ = false;
      rb.pendingImpulse_ = glm::vec3(0);
      const Object& o = body.collider->GetObject();
      body.lastPosition = o.Position();
      body.lastRotation = o.Rotation();
    }
  }

  // The flag keeps Bullet's world from handing its gravity to the body later; the explicit value
  // sets what acts on it now.
  void ApplyGravityFlag(Body& body) {
    btRigidBody& o = *body.object;
    if (body.rigid && body.rigid->useGravity) {
      o.setFlags(o.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      o.setGravity(world.getGravity());
    } else {
      o.setFlags(o.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      o.setGravity(btVector3(0, 0, 0));
    }
    // A sleeping body would not respond to changed gravity until something else woke it.
    o.activate(true);
  }

  // The body a rigid body moves is one of its own object's colliders.
  Body* Find(const RigidBody& rb) const {
    // Returns null while the rigid body has no registered collider as its shape. Forces and
    // velocities sent through Physics are then ignored, and the velocity reads as zero.
    const Object& o = rb.GetObject();
    for (std::size_t i = 0; i < o.ComponentCount(); ++i)
      if (Body* b = BodyOn(*o.ComponentAt(i)); b && b->rigid == &rb) return b;
    return nullptr;
  }

  // The body of a component that is a collider registered here, or null.
  Body* BodyOn(Component& c) const {
    Collider* collider = Object::As<Collider>(c);
    return collider && collider->body_ && collider->physics_ == &self ? collider->body_ : nullptr;
  }

  void ConfigureObject(Object& o) {
    for (std::size_t i = 0; i < o.ComponentCount(); ++i)
      if (Body* b = BodyOn(*o.ComponentAt(i))) Configure(*b);
  }

  // Colliders of an object and its descendants may change motion when a rigid body comes or goes.
  void Reconfigure(Object& root) {
    // Walks the whole subtree, including objects below other rigid bodies, since ResolveMotion
    // looks at every ancestor.
    ConfigureObject(root);
    for (std::size_t i = 0; i < root.ChildCount(); ++i) Reconfigure(*root.Child(i));
  }

  // --- pair bookkeeping ---
  // Compares this step's pairs with the last step's; new trigger pairs enter, missing ones
  // leave, new touching pairs make a contact.
  void Diff() {
    // The narrow phase reports pairs in Bullet's order. Both lists must be sorted by serial for
    // the walk below to match them in one pass.
    std::sort(triggerNow.begin(), triggerNow.end());
    triggerNow.erase(std::unique(triggerNow.begin(), triggerNow.end()), triggerNow.end());
    std::size_t i = 0, j = 0;
    // A merge of two sorted lists. With 1-2 and 1-3 before, and 1-3 and 2-4 now, 1-2 leaves, 1-3
    // stays and 2-4 enters.
    while (i < triggerPrev.size() || j < triggerNow.size()) {
      if (j == triggerNow.size() || (i < triggerPrev.size() && triggerPrev[i] < triggerNow[j])) {
        const Pair& p = triggerPrev[i++];
        // A pair whose entry was not delivered gives no leave event, so components do not hear of
        // the end of something they never heard begin.
        if (p.entered) Queue(EventKind::Left, p);
      } else if (i == triggerPrev.size() || triggerNow[j] < triggerPrev[i]) {
        Queue(EventKind::Entered, triggerNow[j++]);
      } else {
        // MakePair sets `entered` to false, so a pair that continues must take the flag over from
        // the last step.
        triggerNow[j++].entered = triggerPrev[i++].entered;
      }
    }
    // The swap comes before delivery because Deliver looks pairs up in triggerPrev.
    std::swap(triggerPrev, triggerNow);
    triggerNow.clear();

    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
      const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
      Body* a = BodyOf(manifold->getBody0());
      Body* b = BodyOf(manifold->getBody1());
      // Trigger pairs with a mesh or terrain also have manifolds, but they were handled above.
      if (!a || !b || a->trigger || b->trigger) continue;
      for (int k = 0; k < manifold->getNumContacts(); ++k)
        if (manifold->getContactPoint(k).getDistance() <= kTouchDistance) {
          contactNow.push_back(MakePair(a, b));
          // One close point is enough for the pair.
          break;
        }
    }
    std::sort(contactNow.begin(), contactNow.end());
    contactNow.erase(std::unique(contactNow.begin(), contactNow.end()), contactNow.end());
    i = 0;
    // Just the start of a touch makes an event: a pair that touches for ten steps in a row gives
    // one contact, and its end gives none.
    for (const Pair& p : contactNow) {
      while (i < contactPrev.size() && contactPrev[i] < p) ++i;
      if (i == contactPrev.size() || !(contactPrev[i] == p)) Queue(EventKind::Contact, p);
    }
    std::swap(contactPrev, contactNow);
    contactNow.clear();
  }

  void Queue(EventKind kind, const Pair& p) {
    events.push_back({kind, Ref<Collider>(p.a->collider), Ref<Collider>(p.b->collider), p.lo, p.hi});
  }

  // Being alive is not enough: a collider switched off and on again has a new serial, and events
  // queued for its earlier registration no longer apply.
  static bool Current(const Ref<Collider>& c, std::uint64_t serial) {
    const Collider* collider = c.Get();
    return collider && collider->body_ && collider->body_->serial == serial;
  }

  Pair* FindTriggerPair(std::uint64_t lo, std::uint64_t hi) {
    // Null bodies are fine in a search key because pairs compare by serial.
    Pair key{lo, hi, nullptr, nullptr, false};
    auto it = std::lower_bound(triggerPrev.begin(), triggerPrev.end(), key);
    return it != triggerPrev.end() && *it == key ? &*it : nullptr;
  }

  void Deliver() {
    delivering = true;
    for (std::size_t i = 0; i < events.size(); ++i) {
      // Copied, and the loop goes by index, because a callback can switch a collider off and so
      // append to `events`, which may move its storage. Appended events are delivered in this same
      // pass.
      const Event e = events[i];
      switch (e.kind) {
        case EventKind::Entered: {
          if (!Current(e.a, e.serialA) || !Current(e.b, e.serialB)) continue;
          Pair* p = FindTriggerPair(e.serialA, e.serialB);
          // An earlier callback may have removed the pair, in which case neither side hears of it.
          if (!p) continue;
          // Set before the callbacks run, so a collider switched off inside one of them still gets
          // its leave event.
          p->entered = true;
          break;
        }
        case EventKind::Left:
          // Both were still in the world when the pair came apart; tell them even if a
          // callback has since switched one off.
          if (!e.a || !e.b) continue;
          break;
        case EventKind::Contact:
          if (!Current(e.a, e.serialA) || !Current(e.b, e.serialB)) continue;
          break;
      }
      Notify(e.kind, e.a, e.b);
      // The first call may have destroyed either side; Notify checks both handles again before
      // doing anything.
      Notify(e.kind, e.b, e.a);
    }
    events.clear();
    delivering = false;
  }

  // Calls the callback on every created component of `to`'s object, telling it `from`'s object.
  // Components added by a callback wait for the next event.
  static void Notify(EventKind kind, const Ref<Collider>& to, const Ref<Collider>& from) {
    if (!to || !from) return;
    Object* target = &to->GetObject();
    const Ref<Object> targetRef(target);
    const Ref<Object> otherRef(&from->GetObject());
    const std::size_t count = target->ComponentCount();
    for (std::size_t i = 0; i < count; ++i) {
      // Checked before each component, because the previous callback may have destroyed either
      // object.
      if (!targetRef || !otherRef) return;
      Component* c = target->ComponentAt(i);
      if (!c || !c->IsCreated()) continue;
      Object& other = *otherRef;
      switch (kind) {
        case EventKind::Entered: c->OnTriggerEntered(other); break;
        case EventKind::Left: c->OnTriggerLeft(other); break;
        case EventKind::Contact: c->OnContact(other); break;
      }
    }
  }

  // Takes a body out of the pair lists; with `tell`, entered trigger pairs are left at once.
  void DropPairs(Body& body, bool tell) {
    // Taken, not shared: a leave heard below may switch off another collider and come back here.
    std::vector<Event> left = std::move(spareLeaves);
    left.clear();
    for (const Pair& p : triggerPrev)
      if ((p.a == &body || p.b == &body) && p.entered && tell)
        left.push_back({EventKind::Left, Ref<Collider>(p.a->collider), Ref<Collider>(p.b->collider), p.lo, p.hi});
    std::erase_if(triggerPrev, [&](const Pair& p) { return p.a == &body || p.b == &body; });
    std::erase_if(contactPrev, [&](const Pair& p) { return p.a == &body || p.b == &body; });
    std::erase_if(triggerNow, [&](const Pair& p) { return p.a == &body || p.b == &body; });
    // While a step's events are being delivered, the leave waits its turn behind them, so
    // both sides hear that a pair entered before they hear that it left.
    for (const Event& e : left) {
      if (delivering) {
        events.push_back(e);
        continue;
      }
      Notify(EventKind::Left, e.a, e.b);
      Notify(EventKind::Left, e.b, e.a);
    }
    spareLeaves = std::move(left);
  }

  // Room in both lists for every body there is, so moving one between them never grows a list in play.
  void MakeRoom() {
    const std::size_t all = bodies.size() + parked.size() + 1;
    for (auto* list : {&bodies, &parked})
      if (list->capacity() < all) list->reserve(std::max(all, 2 * list->capacity()));
  }

  std::unique_ptr<Body> NewBody(Collider& c) {
    MakeRoom();
    auto body = std::make_unique<Body>();
    body->collider = &c;
    body->owner = Ref<Collider>(&c);
    return body;
  }

  // Takes the collider's body out of the world; `keep` parks it for the next switch-on,
  // otherwise it is freed.
  void Unregister(Collider& c, bool tell, bool keep) {
    Body* body = c.body_;
    if (!body) return;
    if (body->inWorld) world.removeRigidBody(body->object.get());
    body->inWorld = false;
    c.body_ = nullptr;  // out of the world before anyone hears about it
    std::unique_ptr<Body> owned = TakeFrom(bodies, *body);
    if (keep) {
      c.parked_ = body;
      PutInto(parked, std::move(owned));
    } else {
      c.physics_ = nullptr;
    }
    // A leave heard here may switch the collider on again: it takes its parked body back.
    DropPairs(*body, tell);
  }

  void FreeParked(Collider& c) {
    if (!c.parked_) return;
    std::unique_ptr<Body> gone = TakeFrom(parked, *c.parked_);
    c.parked_ = nullptr;
    c.physics_ = nullptr;
  }

  // --- the step ---
  void SyncBeforeStep() {
    for (auto& bp : bodies) {
      Body& b = *bp;
      // Static bodies are not checked for moves; a new pose reaches them through Rebuild.
      if (b.motion == Motion::Static) continue;
      if (b.motion == Motion::Kinematic) {
        // Bullet picks the pose up during the step and works out the body's velocity from the
        // change, which lets it push dynamic bodies.
        b.motionState->setWorldTransform(TransformOf(b));
        continue;
      }
      // A dynamic body whose object was moved by code jumps there.
      const Object& o = b.collider->GetObject();
      const glm::vec3 p = o.Position();
      const glm::quat r = o.Rotation();
      // Tolerates 0.1 mm and about 0.16 degrees, so rounding is not taken for a move. The absolute
      // value is needed because q and -q are the same rotation. The velocity is not reset by the
      // jump.
      if (glm::length(p - b.lastPosition) > 1e-4f || std::abs(glm::dot(r, b.lastRotation)) < 1 - 1e-6f) {
        const btTransform xf = TransformOf(b);
        b.object->setWorldTransform(xf);
        b.object->setInterpolationWorldTransform(xf);
        b.object->activate(true);
        b.lastPosition = p;
        b.lastRotation = r;
      }
    }
  }

  void WriteBackAfterStep() {
    for (auto& bp : bodies) {
      Body& b = *bp;
      // A sleeping body has not moved, so its object is left alone.
      if (b.motion != Motion::Dynamic || !b.object->isActive()) continue;
      const btTransform& xf = b.object->getWorldTransform();
      const glm::quat r = ToGlm(xf.getRotation());
      Object& o = b.collider->GetObject();
      o.SetRotation(r);
      // The reverse of TransformOf: a body centre at y = 2 with an upright offset of 0.5 puts the
      // object at y = 1.5.
      o.SetPosition(ToGlm(xf.getOrigin()) - r * b.offset);
      // Read back from the object instead of reusing the values just set, so rounding inside its
      // transform does not look like a move in the next step.
      b.lastPosition = o.Position();
      b.lastRotation = o.Rotation();
    }
    // Colliders under a rigid body go where their objects now are, so queries until the
    // next step see them there.
    for (auto& bp : bodies) {
      Body& b = *bp;
      if (b.motion != Motion::Kinematic || b.rigid) continue;
      b.object->setWorldTransform(TransformOf(b));
      // Queries search by these bounds first, so without the update they would still look for the
      // body at its old place.
      world.updateSingleAabb(b.object.get());
    }
  }

  void Step(float dt) {
    SyncBeforeStep();
    // With 0 substeps allowed, Bullet advances once by exactly dt and does not interpolate; the
    // caller has already fixed the step length.
    world.stepSimulation(dt, 0, dt);
    WriteBackAfterStep();
    // Cleared before the events go out, so a body rebuilt by a callback stays fresh for the next
    // step.
    for (auto& b : bodies) b->fresh = false;
    Diff();
    Deliver();
  }
};

// --- Physics ---

Physics::Physics(PhysicsSettings settings) : settings_(settings), impl_(std::make_unique<Impl>(*this)) {
  impl_->world.setGravity(ToBt(settings_.gravity));
}

Physics::~Physics() {
  // The world may already be gone; touch components only through their handles.
  for (auto* list : {&impl_->bodies, &impl_->parked})
    for (auto& b : *list) {
      if (b->inWorld) impl_->world.removeRigidBody(b->object.get());
      if (Collider* c = b->owner.Get()) {
        c->body_ = nullptr;
        c->parked_ = nullptr;
        c->physics_ = nullptr;
      }
    }
  for (auto& rb : impl_->rigidBodies)
    if (RigidBody* r = rb.Get()) r->physics_ = nullptr;
  impl_->bodies.clear();
  impl_->parked.clear();
}

void Physics::Install(World& world) {
  world.SetService<Physics>(this);
  world.AddSystem(this);
  impl_->installed = &world;
}

void Physics::Uninstall(World& world) {
  // A different physics service installed since then is left in place.
  if (world.GetService<Physics>() == this) world.SetService<Physics>(nullptr);
  world.RemoveSystem(this);
  if (impl_->installed == &world) impl_->installed = nullptr;
}

glm::vec3 Physics::Gravity() const { return ToGlm(impl_->world.getGravity()); }

void Physics::SetGravity(const glm::vec3& gravity) {
  settings_.gravity = gravity;
  impl_->world.setGravity(ToBt(gravity));
  // Bullet's own setGravity passes over sleeping bodies, so each dynamic body gets the new value
  // here and is woken.
  for (auto& b : impl_->bodies)
    if (b->motion == Motion::Dynamic) impl_->ApplyGravityFlag(*b);
}

void Physics::BeforeFrame(World& world) {
  // Install after the Input system, so this frame's taps are already there.
  const Input* input = world.GetService<Input>();
  if (!input) return;
  const std::vector<glm::vec2>& taps = input->WorldTaps();
  for (std::size_t i = 0; i < taps.size(); ++i) DeliverScreenTap(taps[i]);
}

void Physics::FixedStep(World&, float dt) { impl_->Step(dt); }

std::size_t Physics::ColliderCount() const { return impl_->bodies.size(); }

// --- colliders and bodies ---

void Physics::Prepare(Collider& collider) {
  if (collider.physics_ == this) return;
  if (collider.physics_) collider.physics_->Forget(collider);
  std::unique_ptr<Body> body = impl_->NewBody(collider);
  impl_->BuildShape(*body);
  // Its Bullet body too, made anew in place when it goes into the world.
  body->motionState = std::make_unique<btDefaultMotionState>();
  body->object = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, body->shape.get()));
  collider.parked_ = body.get();
  collider.physics_ = this;
  PutInto(impl_->parked, std::move(body));
}

void Physics::Add(Collider& collider) {
  if (collider.body_) return;
  if (collider.physics_ && collider.physics_ != this) collider.physics_->Forget(collider);
  std::unique_ptr<Body> body;
  if (collider.parked_) {
    body = TakeFrom(impl_->parked, *collider.parked_);
    collider.parked_ = nullptr;
    body->motion = Motion::Static;  // nothing of its last time in the world carries over
  } else {
    body = impl_->NewBody(collider);
  }
  // A new serial: events of its last time in the world are not its own.
  body->serial = impl_->nextSerial++;
  body->trigger = collider.isTrigger;
  body->cameraOnly = collider.cameraOnly;
  Body& ref = *body;
  PutInto(impl_->bodies, std::move(body));
  collider.body_ = &ref;
  collider.physics_ = this;
  if (!ref.shape || !(KeyOf(collider) == ref.key)) impl_->BuildShape(ref);
  impl_->Configure(ref);
}

void Physics::Remove(Collider& collider) {
  if (!collider.body_ || collider.physics_ != this) return;
  Object& o = collider.GetObject();
  const bool wasShape = collider.body_->rigid != nullptr;
  impl_->Unregister(collider, true, true);
  // Another collider of a live rigid body takes over as its shape.
  if (wasShape && o.ActiveInHierarchy()) impl_->ConfigureObject(o);
}

void Physics::Rebuild(Collider& collider) {
  Body* body = collider.body_;
  if (!body || collider.physics_ != this) return;
  body->trigger = collider.isTrigger;
  body->cameraOnly = collider.cameraOnly;
  impl_->BuildShape(*body);
  impl_->Configure(*body);
}

void Physics::OnBodyChanged(RigidBody& rb) {
  auto& list = impl_->rigidBodies;
  // Removes this body and any dead handles first, so the call serves for both joining and leaving
  // and cannot leave a duplicate.
  std::erase_if(list, [&](const Ref<RigidBody>& r) { return !r || r.Get() == &rb; });
  if (rb.physics_ == this) list.push_back(Ref<RigidBody>(&rb));
  // Colliders below the object may turn from static to kinematic or back, so the whole subtree is
  // configured again.
  impl_->Reconfigure(rb.GetObject());
}

bool Physics::IsDynamicInWorld(const RigidBody& rb) const {
  const Body* b = impl_->Find(rb);
  return b && b->motion == Motion::Dynamic;
}

// Does nothing for a rigid body that has no collider here or is not dynamic.
void Physics::ApplyForce(RigidBody& rb, const glm::vec3& force, bool impulse) {
  Body* b = impl_->Find(rb);
  if (!b || b->motion != Motion::Dynamic) return;
  b->object->activate(true);
  // An impulse changes the velocity at once, 6 on mass 2 adding 3 metres per second, while a force
  // acts over the next step.
  if (impulse) b->object->applyCentralImpulse(ToBt(force));
  else b->object->applyCentralForce(ToBt(force));
}

void Physics::SetVelocity(RigidBody& rb, const glm::vec3& velocity) {
  Body* b = impl_->Find(rb);
  if (!b || b->motion != Motion::Dynamic) return;
  b->object->activate(true);
  b->object->setLinearVelocity(ToBt(velocity));
}

glm::vec3 Physics::GetVelocity(const RigidBody& rb) const {
  Body* b = impl_->Find(rb);
  // For a kinematic body this is the velocity Bullet derived from its last moves.
  return b && b->motion != Motion::Static ? ToGlm(b->object->getLinearVelocity()) : glm::vec3(0);
}

void Physics::Forget(Collider& collider) {
  if (collider.physics_ != this) return;
  impl_->Unregister(collider, false, false);
  impl_->FreeParked(collider);
}

// --- taps ---

Object* Physics::DeliverTap(const Ray& ray) {
  RaycastHit hit;
  QueryFilter filter;
  filter.hitTriggers = settings_.tapsHitTriggers;
  // Reaches 10000 metres along the ray; the nearest collider that passes the filter takes the tap.
  if (!Raycast(ray, 1e4f, hit, filter)) return nullptr;
  Object* target = hit.object;
  // OnTap may destroy the object, so the loop tests this handle before each component. The count
  // is taken once, so components added by OnTap are not called for this tap.
  const Ref<Object> ref(target);
  const std::size_t count = target->ComponentCount();
  for (std::size_t i = 0; i < count && ref; ++i)
    if (Component* c = target->ComponentAt(i); c && c->IsCreated()) c->OnTap();
  // Null when the tap destroyed its own target.
  return ref.Get();
}

Object* Physics::DeliverScreenTap(glm::vec2 screen) {
  // Without a function that turns screen points into rays, taps are ignored.
  if (!screenToRay_) return nullptr;
  const std::optional<Ray> ray = screenToRay_(screen);
  return ray ? DeliverTap(*ray) : nullptr;
}

// --- queries ---

namespace {

constexpr btScalar kOnSurface = 1e-4f;  // metres: a ray starting this far inside a face starts on it

// Where a ray segment enters a box collider, exactly: the fraction along from -> to and the
// face's normal, or false when it misses it or starts inside it. Bullet's convex ray test
// misses the faces of very long boxes (a level-long floor) now and then.
bool RayEntersBox(const Body& body, const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& normal) {
  const btTransform& xf = body.object->getWorldTransform();
  const btVector3 half = static_cast<const btBoxShape*>(body.shape.get())->getHalfExtentsWithMargin();
  const btVector3 o = xf.invXform(from);
  const btVector3 d = xf.getBasis().transpose() * (to - from);
  btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < btScalar(1e-12)) {
      if (o[i] < -half[i] || o[i] > half[i]) return false;
      continue;
    }
    const btScalar t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
    const btScalar nearT = std::min(t1, t2), farT = std::max(t1, t2);
    if (nearT > enter) {
      enter = nearT;
      axis = i;
      side = d[i] > 0 ? -1 : 1;
    }
    exit = std::min(exit, farT);
    if (enter > exit) return false;
  }
  // A ray from the surface hits it at once; one from deeper inside does not (as Bullet's).
  const btScalar length = (to - from).length();
  if (axis < 0 || enter > 1 || exit < 0 || enter * length < -kOnSurface) return false;
  fraction = enter > 0 ? enter : btScalar(0);
  btVector3 local(0, 0, 0);
  local[axis] = side;
  normal = xf.getBasis() * local;
  return true;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, const QueryFilter& f)
      : ClosestRayResultCallback(from, to), filter(f) {
    m_collisionFilterGroup = physics_detail::kQueryGroup;
    // Bullet's default ray test against convex shapes misses the surface by up to a
    // centimetre; feet set on the ground by a ray would bob by that much from frame to frame.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  // Boxes are tested here, exactly, and kept from Bullet's own test.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    Body* body = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!Passes(body, filter)) return false;
    if (body->shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    btScalar fraction;
    btVector3 normal;
    if (RayEntersBox(*body, m_rayFromWorld, m_rayToWorld, fraction, normal) && fraction < boxFraction) {
      boxFraction = fraction;
      boxBody = body;
      boxNormal = normal;
    }
    return false;
  }
  const QueryFilter& filter;
  mutable Body* boxBody = nullptr;  // the nearest box hit, if any
  mutable btScalar boxFraction = 1;
  mutable btVector3 boxNormal{0, 1, 0};
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const QueryFilter& f)
      : ClosestConvexResultCallback(from, to), filter(f) {
    m_collisionFilterGroup = physics_detail::kQueryGroup;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Passes(BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), filter);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    // Bullet reports shapes touching or overlapping at the start at fraction 0. A character
    // standing on the ground must still be able to sweep along it, and one that starts
    // inside a collider must be able to leave it; but a sweep that goes further into such
    // a collider stops at once, or an animal pressed against a wall walks through it.
    if (result.m_hitFraction <= kStartFraction) {
      const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                  : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                        result.m_hitNormalLocal;
      const btVector3 motion = m_convexToWorld - m_convexFromWorld;
      const btScalar scale = motion.length() * normal.length();
      if (!(normal.dot(motion) < -kIntoSurface * scale)) return m_closestHitFraction;
      result.m_hitFraction = 0;
    }
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }
  static constexpr btScalar kStartFraction = 1e-6f;
  // Cosine between the motion and the surface below which a start contact is a graze.
  static constexpr btScalar kIntoSurface = 1e-4f;
  const QueryFilter& filter;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(std::vector<Collider*>& o, const QueryFilter& f) : out(o), filter(f) {
    m_collisionFilterGroup = physics_detail::kQueryGroup;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Passes(BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), filter);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // Bullet can report points where the surfaces are still slightly apart; a positive distance is
    // such a gap.
    if (cp.getDistance() > 0) return 0;
    for (const btCollisionObjectWrapper* w : {w0, w1}) {
      Body* b = BodyOf(w->getCollisionObject());
      // A collider may give several contact points, so it is added once.
      if (b && b->collider && std::find(out.begin(), out.end(), b->collider) == out.end()) out.push_back(b->collider);
    }
    return 0;
  }
  std::vector<Collider*>& out;
  const QueryFilter& filter;
};

bool Direction(const glm::vec3& direction, glm::vec3& unit) {
  const float len = glm::length(direction);
  // Written as a negation so that NaN is refused along with a vector too short to have a
  // direction.
  if (!(len > 1e-6f)) return false;
  unit = direction / len;
  return true;
}

// Fills a query's hit from Bullet's closest result; false when nothing of ours was hit.
bool FillHit(RaycastHit& hit, Body* body, const btVector3& point, const btVector3& normal, float distance) {
  if (!body) return false;
  hit.collider = body->collider;
  hit.object = &body->collider->GetObject();
  hit.point = ToGlm(point);
  hit.normal = glm::normalize(ToGlm(normal));
  hit.distance = distance;
  return true;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, const QueryFilter& filter) {
  hit = {};
  glm::vec3 dir;
  if (!Direction(ray.direction, dir) || !(maxDistance > 0)) return false;
  const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * maxDistance);
  RayCallback cb(from, to, filter);
  impl_->world.rayTest(from, to, cb);
  if (cb.boxBody && (!cb.hasHit() || cb.boxFraction < cb.m_closestHitFraction))
    return FillHit(hit, cb.boxBody, from.lerp(to, cb.boxFraction), cb.boxNormal, cb.boxFraction * maxDistance);
  return FillHit(hit, cb.hasHit() ? BodyOf(cb.m_collisionObject) : nullptr, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                 cb.m_closestHitFraction * maxDistance);
}

namespace {

bool Sweep(btDiscreteDynamicsWorld& world, const btConvexShape& shape, const glm::vec3& origin, const glm::quat& rot,
           const glm::vec3& direction, float maxDistance, RaycastHit& hit, const QueryFilter& filter) {
  hit = {};
  glm::vec3 dir;
  if (!Direction(direction, dir) || !(maxDistance > 0)) return false;
  const btTransform from(ToBt(rot), ToBt(origin));
  // Both ends use the same rotation, so the shape slides without turning.
  const btTransform to(ToBt(rot), ToBt(origin + dir * maxDistance));
  SweepCallback cb(from.getOrigin(), to.getOrigin(), filter);
  world.convexSweepTest(&shape, from, to, cb, 0);
  // The distance is how far the shape travels before it touches, not how far the hit point lies
  // from the origin.
  return FillHit(hit, cb.hasHit() ? BodyOf(cb.m_hitCollisionObject) : nullptr, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                 cb.m_closestHitFraction * maxDistance);
}

}  // namespace

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                         RaycastHit& hit, const QueryFilter& filter) {
  const btSphereShape shape(std::max(radius, 1e-3f));
  return Sweep(impl_->world, shape, origin, glm::quat(1, 0, 0, 0), direction, maxDistance, hit, filter);
}

bool Physics::CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius, const glm::vec3& direction,
                          float maxDistance, RaycastHit& hit, const QueryFilter& filter) {
  const glm::vec3 axis = point2 - point1;
  // Points that coincide give length 0, in effect a sphere; the rotation below then skips the
  // division by it.
  const float length = glm::length(axis);
  // The points are the centres of the caps: (0, 0.5, 0) and (0, 1.5, 0) with radius 0.5 make a
  // capsule from y = 0 to y = 2.
  const btCapsuleShape shape(std::max(radius, 1e-3f), length);
  // Bullet's capsule lies along its local Y axis.
  const glm::quat rot = length > 1e-6f ? glm::rotation(glm::vec3(0, 1, 0), axis / length) : glm::quat(1, 0, 0, 0);
  // Starts from the midpoint because Bullet centres a capsule on its origin.
  return Sweep(impl_->world, shape, (point1 + point2) * 0.5f, rot, direction, maxDistance, hit, filter);
}

std::size_t Physics::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                                   const QueryFilter& filter) {
  out.clear();
  btSphereShape shape(std::max(radius, 1e-3f));
  // A temporary object that is never added to the world, so it can live on the stack and makes no
  // pairs in later steps.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback cb(out, filter);
  impl_->world.contactTest(&probe, cb);
  // The probe itself has no body; drop nothing else.
  return out.size();
}

}  // namespace jp
