// NavMeshSurface and NavMeshSource: gathering marked colliders into a navigation mesh.
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace jp {

namespace {

// The nearest source on the object or above it decides what its colliders are.
const NavMeshSource* SourceOf(const Object& object) {
  for (const Object* o = &object; o; o = o->Parent())
    if (const auto* source = o->GetComponent<NavMeshSource>(); source && source->Enabled()) return source;
  return nullptr;
}

}  // namespace

bool NavMeshSurface::BuildNavMesh() {
  NavGeometry geometry;
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;
  GetWorld().ForEachObject([&](Object& o) {
    if (!o.ActiveInHierarchy()) return;
    const NavMeshSource* source = SourceOf(o);
    if (!source || (!source->walkable && !source->obstacle)) return;
    for (Collider* c : o.GetComponents<Collider>()) {
      // A trigger is no ground to stand on, but marked as an obstacle it is a zone
      // to keep paths out of (a hazard the animal could walk into). What only the camera
      // keeps out of (a crown overhead) is neither.
      if (!c->IsLive() || c->cameraOnly || (c->IsTrigger() && !source->obstacle)) continue;
      vertices.clear();
      indices.clear();
      c->AppendTriangles(vertices, indices);
      geometry.AddTriangles(vertices, indices, source->obstacle ? NavArea::Obstacle : NavArea::Walkable);
    }
  });
  NavMeshSettings settings;
  settings.agentRadius = agentRadius;
  settings.agentHeight = agentHeight;
  settings.agentClimb = agentClimb;
  settings.agentMaxSlope = agentMaxSlope;
  settings.cellSize = cellSize;
  settings.cellHeight = cellHeight;
  std::string error;
  built_ = mesh_.Build(geometry, settings, error, GetWorld().GetService<NavMeshCache>());
  if (!built_) {
    GetLog().Warning("NavMeshSurface on " + GetObject().Path() + ": cannot build the navigation mesh from " +
                     std::to_string(geometry.TriangleCount()) + " triangles: " + error +
                     "; path queries find nothing");
  }
  Register(built_ && IsLive());
  return built_;
}

void NavMeshSurface::OnFirstRun() { BuildNavMesh(); }

void NavMeshSurface::OnSwitchOn() {
  if (built_) Register(true);
}

void NavMeshSurface::OnSwitchOff() { Register(false); }

void NavMeshSurface::Register(bool on) {
  World& world = GetWorld();
  if (on) world.SetService<Navigation>(&mesh_);
  else if (world.GetService<Navigation>() == &mesh_) world.SetService<Navigation>(nullptr);
}

}  // namespace jp
