// Navigation meshes: built once from triangle geometry (Recast), queried for paths (Detour).
//
//   NavGeometry geometry;
//   geometry.AddTriangles(groundVertices, groundIndices, NavArea::Walkable);
//   geometry.AddBox(rockCenter, rockHalfSize, rockRotation, NavArea::Obstacle);
//   NavMesh mesh;
//   if (!mesh.Build(geometry, NavMeshSettings{}, error)) ...
//   std::vector<glm::vec3> corners;
//   PathStatus status = mesh.CalculatePath(from, to, corners);
#pragma once

#include <glm/glm.hpp>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace jp {

enum class PathStatus {
  Complete,  // the corners run from the start to the end point
  Partial,   // the end cannot be reached; the corners end at the nearest reachable point
  None,      // the start or end is off the mesh, or there is no mesh
};
const char* PathStatusName(PathStatus status);

// The navigation service that game code asks for paths (world.GetService<Navigation>()).
class Navigation {
 public:
  virtual ~Navigation() = default;
  // A path over all areas from `from` to `to`. `corners` is cleared and, unless the
  // status is None, filled with the corner points from the start (on the mesh, below
  // `from`) to the end. Steady use allocates nothing once `corners` has grown.
  virtual PathStatus CalculatePath(const glm::vec3& from, const glm::vec3& to,
                                   std::vector<glm::vec3>& corners) const = 0;
  // The nearest point on the mesh within the search extent of `point`; false when none.
  virtual bool SamplePosition(const glm::vec3& point, glm::vec3& onMesh) const = 0;
};

struct NavMeshSettings {
  float agentRadius = 0.5f;    // metres kept clear of walls and obstacles
  float agentHeight = 2.0f;    // metres of headroom needed
  float agentClimb = 0.4f;     // highest step, metres
  float agentMaxSlope = 45;    // steepest walkable slope, degrees
  float cellSize = 0.2f;       // horizontal voxel size, metres; smaller is finer and slower to build
  float cellHeight = 0.1f;     // vertical voxel size, metres
  // How far from the mesh a query's start or end may lie and still be found (half sizes, metres).
  glm::vec3 searchExtent{1.0f, 2.0f, 1.0f};
};

enum class NavArea : unsigned char {
  Walkable,  // walkable where the slope allows
  Obstacle,  // never walkable; cuts a hole in anything below it
};

// Triangles in world space, each marked walkable or obstacle.
struct NavGeometry {
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;           // three per triangle
  std::vector<NavArea> areas;         // one per triangle

  // Appends triangles; `indices` refer to `triangleVertices`.
  void AddTriangles(const std::vector<glm::vec3>& triangleVertices, const std::vector<int>& triangleIndices,
                    NavArea area);
  // An oriented box (12 triangles).
  void AddBox(const glm::vec3& center, const glm::vec3& halfSize, const glm::quat& rotation, NavArea area);
  std::size_t TriangleCount() const { return areas.size(); }
};

// A built mesh in Detour's packed form, ready to load without running Recast.
struct PackedNavMesh {
  std::vector<unsigned char> bytes;
  int polygons = 0;
};

// Packed meshes by a hash of what they were built from (the triangles, their
// areas and the settings), so that building the same level again (a Restart,
// a second visit) loads the packed mesh instead of running Recast. Holds the
// last few meshes; owned by whoever owns the world (the engine).
class NavMeshCache {
 public:
  static constexpr std::size_t kCapacity = 8;
  std::shared_ptr<const PackedNavMesh> Find(std::uint64_t key) const;
  void Store(std::uint64_t key, std::shared_ptr<const PackedNavMesh> mesh);
  std::size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::uint64_t key;
    std::shared_ptr<const PackedNavMesh> mesh;
  };
  std::vector<Entry> entries_;  // oldest first
};

// The cache key of a build: a hash of the geometry and the settings.
std::uint64_t NavMeshKey(const NavGeometry& geometry, const NavMeshSettings& settings);

class NavMesh : public Navigation {
 public:
  NavMesh();
  ~NavMesh() override;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Replaces the mesh. On failure says why, and the mesh is empty (every query gives None).
  // With a cache, a mesh built before from the same geometry and settings is
  // loaded from it, and a new one is kept in it.
  bool Build(const NavGeometry& geometry, const NavMeshSettings& settings, std::string& error,
             NavMeshCache* cache = nullptr);
  bool IsBuilt() const;
  int PolygonCount() const;
  const NavMeshSettings& Settings() const { return settings_; }

  PathStatus CalculatePath(const glm::vec3& from, const glm::vec3& to,
                           std::vector<glm::vec3>& corners) const override;
  bool SamplePosition(const glm::vec3& point, glm::vec3& onMesh) const override;

  // The Detour objects, for benchmarks and debugging; null until built.
  const dtNavMesh* DetourMesh() const;
  const dtNavMeshQuery* DetourQuery() const;

 private:
  struct Impl;
  bool BuildPacked(const NavGeometry& geometry, const NavMeshSettings& settings, PackedNavMesh& packed,
                   std::string& error);
  bool Load(const PackedNavMesh& packed, std::string& error);
  NavMeshSettings settings_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace jp
