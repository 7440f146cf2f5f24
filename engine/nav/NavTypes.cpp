// Scene-file registration of the navigation components.
#include "engine/nav/NavTypes.h"

#include "engine/content/Registry.h"
#include "engine/nav/NavMeshSurface.h"

namespace jp {

// Ties the component and field names used in scene files to C++ members through member pointers,
// and offers BuildNavMesh as an operation without an argument, whose bool result is dropped.
void RegisterNavTypes(ComponentRegistry& registry) {
  registry.Add<NavMeshSurface>("NavMeshSurface")
      .Field("agentRadius", &NavMeshSurface::agentRadius)
      .Field("agentHeight", &NavMeshSurface::agentHeight)
      .Field("agentClimb", &NavMeshSurface::agentClimb)
      .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
      .Field("cellSize", &NavMeshSurface::cellSize)
      .Field("cellHeight", &NavMeshSurface::cellHeight)
      .Op("BuildNavMesh", ArgKind::None, [](NavMeshSurface& s, const Argument&) { s.BuildNavMesh(); });
  // With both fields false the source adds no triangles; with both true its colliders count as
  // obstacles.
  registry.Add<NavMeshSource>("NavMeshSource")
      .Field("walkable", &NavMeshSource::walkable)
      .Field("obstacle", &NavMeshSource::obstacle);
}

}  // namespace jp
