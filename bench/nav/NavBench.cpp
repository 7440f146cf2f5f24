// A path query across a 100 m level: our NavMesh::CalculatePath next to the bare Detour
// calls it makes (two findNearestPoly, findPath, findStraightPath), on the same mesh.
#include <benchmark/benchmark.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdio>
#include <random>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "engine/nav/NavMesh.h"

namespace jp {
namespace {

// 100 m of ground with rocks scattered on a jittered grid; a few hundred polygons.
const NavMesh& Level() {
  // Built on the first call and shared by both benchmarks, so they query the same mesh.
  static NavMesh mesh;
  if (mesh.IsBuilt()) return mesh;
  NavGeometry g;
  // Two triangles make the square. Their corners are ordered so that the normals point up, which
  // Recast needs to treat a surface as walkable.
  g.AddTriangles({{-50, 0, -50}, {-50, 0, 50}, {50, 0, 50}, {50, 0, -50}}, {0, 1, 2, 0, 2, 3}, NavArea::Walkable);
  // The fixed seed repeats the same rocks on every run, so timings can be compared between runs.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> jitter(-3, 3), size(1, 2.5f), yaw(0, 3.14159f);
  for (int x = -4; x <= 4; ++x)
    for (int z = -4; z <= 4; ++z) {
      // Leaves gaps in the grid, for example at x = 1, z = 4, where 3 + 4 = 7.
      if ((x * 3 + z) % 7 == 0) continue;
      // Centres stay on the ground: the outermost is at most 4 * 10.5 + 3 = 45 from the middle,
      // and the ground reaches 50.
      const glm::vec3 c(x * 10.5f + jitter(rng), 1, z * 10.5f + jitter(rng));
      g.AddBox(c, {size(rng), 1, size(rng)}, glm::angleAxis(yaw(rng), glm::vec3(0, 1, 0)), NavArea::Obstacle);
    }
  std::string error;
  if (!mesh.Build(g, NavMeshSettings{}, error)) std::fprintf(stderr, "level: %s\n", error.c_str());
  return mesh;
}

const glm::vec3 kFrom(-47, 0, -46), kTo(46, 0, 47);

void BM_CalculatePath(benchmark::State& state) {
  const NavMesh& mesh = Level();
  std::vector<glm::vec3> corners;
  // This query comes before the allocation count is read, so the first growth of the vector is not
  // charged to the measured queries.
  PathStatus status = mesh.CalculatePath(kFrom, kTo, corners);  // corners at their size
  const long long before = bench::Allocations();
  long long queries = 0;
  for (auto _ : state) {
    status = mesh.CalculatePath(kFrom, kTo, corners);
    benchmark::DoNotOptimize(corners.data());
    ++queries;
  }
  state.counters["allocs_per_query"] = static_cast<double>(bench::Allocations() - before) / static_cast<double>(queries);
  state.counters["polygons"] = mesh.PolygonCount();
  state.counters["corners"] = static_cast<double>(corners.size());
  // The label shows the outcome of the last query, so a path that was not found is not mistaken
  // for a fast one.
  state.SetLabel(PathStatusName(status));
}
BENCHMARK(BM_CalculatePath)->Unit(benchmark::kMicrosecond);

void BM_DetourDirect(benchmark::State& state) {
  const NavMesh& mesh = Level();
  const dtNavMeshQuery& q = *mesh.DetourQuery();
  dtQueryFilter filter;
  // Detour takes these as half sizes: the search reaches 1 m sideways and 2 m up and down from
  // each point.
  const float extent[3] = {1, 2, 1};
  // Room for 256 polygons, and below for 256 corners of three floats each; both limits are passed
  // to Detour so it can't write past the arrays.
  dtPolyRef path[256];
  float straight[256 * 3];
  int corners = 0;
  for (auto _ : state) {
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    // Each end is first moved to the nearest point on the mesh, and the path calls below use those
    // moved points with their polygons.
    q.findNearestPoly(&kFrom.x, extent, &filter, &startRef, start);
    q.findNearestPoly(&kTo.x, extent, &filter, &endRef, end);
    int count = 0;
    q.findPath(startRef, endRef, start, end, &filter, path, &count, 256);
    // Turns the polygon corridor into corner points. The two null arguments skip the per-corner
    // flags and polygon references, which are not used here.
    q.findStraightPath(start, end, path, count, straight, nullptr, nullptr, &corners, 256, 0);
    benchmark::DoNotOptimize(straight);
  }
  state.counters["polygons"] = mesh.PolygonCount();
  state.counters["corners"] = corners;
}
BENCHMARK(BM_DetourDirect)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace jp

BENCHMARK_MAIN();
