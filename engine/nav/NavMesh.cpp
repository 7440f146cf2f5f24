// Building a single-tile navigation mesh with Recast and answering path queries with Detour.
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <array>
#include <cmath>
#include <cstring>

namespace jp {

// Turns level triangles into a walkable mesh and finds paths across it. Build has Recast voxelise
// the triangles and trace polygons, then packs the result as bytes; Load copies such bytes into a
// live Detour mesh with a query object. A cache keyed by a hash of the inputs can spare the Recast
// work, and both routes end in Load. Point sampling and path finding depend on that query object
// and report failure until it exists.
const char* PathStatusName(PathStatus status) {
  switch (status) {
    case PathStatus::Complete: return "Complete";
    case PathStatus::Partial: return "Partial";
    case PathStatus::None: return "None";
  }
  return "?";
}

// --- geometry ---

void NavGeometry::AddTriangles(const std::vector<glm::vec3>& triangleVertices, const std::vector<int>& triangleIndices,
                               NavArea area) {
  // Incoming indices count from the start of triangleVertices, so they are shifted past the
  // vertices already stored: with 8 present, index 2 becomes 10. The size must be read before the
  // insert.
  const int base = static_cast<int>(vertices.size());
  const int n = static_cast<int>(triangleVertices.size());
  vertices.insert(vertices.end(), triangleVertices.begin(), triangleVertices.end());
  // One or two indices left over at the end form no triangle and are dropped.
  for (std::size_t i = 0; i + 2 < triangleIndices.size(); i += 3) {
    const int a = triangleIndices[i], b = triangleIndices[i + 1], c = triangleIndices[i + 2];
    // A triangle with a bad index is skipped whole, which keeps one area for every three indices,
    // as BuildPacked requires.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    indices.insert(indices.end(), {base + a, base + b, base + c});
    areas.push_back(area);
  }
}

void NavGeometry::AddBox(const glm::vec3& center, const glm::vec3& halfSize, const glm::quat& rotation, NavArea area) {
  std::vector<glm::vec3> corners;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the signs: i = 5 (binary 101) gives +x, -y, +z.
    const glm::vec3 local(i & 1 ? halfSize.x : -halfSize.x, i & 2 ? halfSize.y : -halfSize.y,
                          i & 4 ? halfSize.z : -halfSize.z);
    corners.push_back(center + rotation * local);
  }
  // Quads of corner indices (bit 0: +X, bit 1: +Y, bit 2: +Z), counter-clockwise from outside.
  static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  std::vector<int> idx;
  // Each quad becomes two triangles with the same winding: the top face {2, 6, 7, 3} gives 2, 6, 7
  // and 2, 7, 3. Recast judges slope by the triangle's normal, so a reversed top face would not
  // count as walkable.
  for (const auto& f : kFaces) idx.insert(idx.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
  AddTriangles(corners, idx, area);
}

// --- the mesh ---

namespace {

constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 256;
constexpr unsigned short kWalkFlag = 1;

// Keeps Recast's last error for the build message.
class BuildContext : public rcContext {
 public:
  // Passing true turns logging on; without it Recast would not call doLog and lastError would stay
  // empty.
  BuildContext() : rcContext(true) {}
  std::string lastError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int) override {
    if (category == RC_LOG_ERROR) lastError = msg;
  }
};

// Owns the intermediate Recast objects, so that each early return in BuildPacked frees whatever
// was made so far. The free functions accept null for the parts not reached.
struct RecastParts {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* polys = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  ~RecastParts() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
};

}  // namespace

struct NavMesh::Impl {
  ~Impl() { Reset(); }
  void Reset() {
    // The query refers to the mesh, so it goes first. Both calls accept null, which lets Reset run
    // on an empty or half-loaded state.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    query = nullptr;
    mesh = nullptr;
    polygons = 0;
  }
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;  // every area, every walkable polygon
  int polygons = 0;
  // Query scratch, reused so a path query allocates nothing.
  mutable std::array<dtPolyRef, kMaxPathPolys> path{};
  // Three floats per corner. Const path queries write to this scratch space, so two of them must
  // not run on one mesh at the same time.
  mutable std::array<float, kMaxCorners * 3> corners{};
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

// Load makes the query last and resets everything if that fails, so a query implies a loaded mesh.
bool NavMesh::IsBuilt() const { return impl_->query != nullptr; }
int NavMesh::PolygonCount() const { return impl_->polygons; }
const dtNavMesh* NavMesh::DetourMesh() const { return impl_->mesh; }
const dtNavMeshQuery* NavMesh::DetourQuery() const { return impl_->query; }

// --- the cache ---

std::shared_ptr<const PackedNavMesh> NavMeshCache::Find(std::uint64_t key) const {
  for (const Entry& e : entries_)
    if (e.key == key) return e.mesh;
  return nullptr;
}

// Removing the same key first means a replacement does not push out another entry. When the cache
// is full, the entry stored longest ago goes; Find does not refresh an entry's place.
void NavMeshCache::Store(std::uint64_t key, std::shared_ptr<const PackedNavMesh> mesh) {
  std::erase_if(entries_, [key](const Entry& e) { return e.key == key; });
  if (entries_.size() >= kCapacity) entries_.erase(entries_.begin());
  entries_.push_back({key, std::move(mesh)});
}

namespace {

// FNV-1a over the bytes of each value in turn.
class Hasher {
 public:
  template <class T>
  void Add(const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof(T); ++i) hash_ = (hash_ ^ bytes[i]) * 0x100000001b3ull;
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

std::uint64_t NavMeshKey(const NavGeometry& geometry, const NavMeshSettings& s) {
  Hasher h;
  // Hashing the count ahead of the values marks where one list ends and the next begins.
  h.Add(geometry.vertices.size());
  for (const glm::vec3& v : geometry.vertices) {
    h.Add(v.x);
    h.Add(v.y);
    h.Add(v.z);
  }
  h.Add(geometry.indices.size());
  for (int i : geometry.indices) h.Add(i);
  for (NavArea a : geometry.areas) h.Add(a);
  // These are the six settings BuildPacked reads. One added there must be added here too, or the
  // cache would return a mesh built with another value. searchExtent is left out because it
  // affects only queries.
  for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentMaxSlope, s.cellSize, s.cellHeight}) h.Add(f);
  return h.Value();
}

// --- building and loading ---

bool NavMesh::Build(const NavGeometry& geometry, const NavMeshSettings& settings, std::string& error,
                    NavMeshCache* cache) {
  // The old mesh is dropped before anything can fail, so a failed build leaves no mesh instead of
  // an outdated one.
  impl_->Reset();
  // Queries read searchExtent from this copy, so it is needed on a cache hit as well.
  settings_ = settings;
  const std::uint64_t key = cache ? NavMeshKey(geometry, settings) : 0;
  if (cache)
    if (std::shared_ptr<const PackedNavMesh> packed = cache->Find(key)) return Load(*packed, error);
  auto packed = std::make_shared<PackedNavMesh>();
  // Load runs only if packing succeeded, and the bytes reach the cache below only after they have
  // loaded.
  if (!BuildPacked(geometry, settings, *packed, error) || !Load(*packed, error)) {
    impl_->Reset();
    return false;
  }
  if (cache) cache->Store(key, std::move(packed));
  return true;
}

bool NavMesh::Load(const PackedNavMesh& packed, std::string& error) {
  impl_->Reset();
  // Detour frees the tile data with the mesh, so it gets a copy of its own.
  const int size = static_cast<int>(packed.bytes.size());
  // The block must come from dtAlloc, because DT_TILE_FREE_DATA makes Detour release it with its
  // own free function.
  auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(size), DT_ALLOC_PERM));
  if (!data) {
    error = "out of memory for the packed mesh";
    return false;
  }
  std::memcpy(data, packed.bytes.data(), packed.bytes.size());
  impl_->mesh = dtAllocNavMesh();
  // The mesh owns the data only once it has loaded it.
  if (!impl_->mesh || dtStatusFailed(impl_->mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    impl_->Reset();
    error = "cannot load the packed mesh";
    return false;
  }
  impl_->query = dtAllocNavMeshQuery();
  // 2048 is the number of search nodes a query may use. A search that runs out returns the path to
  // the best polygon it reached.
  if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh, 2048))) {
    impl_->Reset();
    error = "cannot start path queries";
    return false;
  }
  impl_->polygons = packed.polygons;
  return true;
}

bool NavMesh::BuildPacked(const NavGeometry& geometry, const NavMeshSettings& settings, PackedNavMesh& packed,
                          std::string& error) {
  const auto fail = [&](const std::string& what, const BuildContext* ctx = nullptr) {
    error = what;
    if (ctx && !ctx->lastError.empty()) error += " (" + ctx->lastError + ")";
    return false;
  };
  // The negated comparisons also refuse NaN, which a plain "<= 0" test would let through.
  if (!(settings.cellSize > 0) || !(settings.cellHeight > 0) || !(settings.agentHeight > 0) ||
      settings.agentRadius < 0 || settings.agentClimb < 0 || !(settings.agentMaxSlope >= 0 && settings.agentMaxSlope < 90))
    return fail("agent settings out of range: cell size and height, and agent height must be above 0, radius and "
                "climb at least 0, max slope from 0 to below 90 degrees");
  const int nv = static_cast<int>(geometry.vertices.size());
  const int nt = static_cast<int>(geometry.areas.size());
  if (nt == 0 || geometry.indices.size() != static_cast<std::size_t>(nt) * 3) return fail("no triangles to build from");
  bool anyWalkable = false;
  for (NavArea a : geometry.areas) anyWalkable = anyWalkable || a == NavArea::Walkable;
  if (!anyWalkable) return fail("no walkable triangles (mark ground as walkable)");

  // Recast takes flat x, y, z floats, so this relies on glm::vec3 being three packed floats.
  const float* verts = &geometry.vertices[0].x;
  const int* tris = geometry.indices.data();

  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = settings.cellSize;
  cfg.ch = settings.cellHeight;
  cfg.walkableSlopeAngle = settings.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the agent is not taken for smaller or
  // more able than it is. With cells 0.2 high, a height of 1.5 needs 8 cells and a climb of 0.5
  // allows 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
  // Recast wants this length in cells: 12 units at a cell size of 0.25 make 48.
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region sizes are counted in cells, so they shrink with the cell size: 64 cells of 0.25 by 0.25
  // cover 4 square units. Smaller isolated regions are dropped, and those under 400 cells are
  // merged into neighbours where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
  cfg.bmax[1] += settings.agentHeight;  // headroom above the highest floor
  // A cell of margin round the edges: this Recast crashes on a field with no cells across.
  for (int axis : {0, 2}) {
    cfg.bmin[axis] -= cfg.cs;
    cfg.bmax[axis] += cfg.cs;
  }
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // The product is taken in 64 bits because two large ints could overflow. A grid of 4000 by 4000
  // cells still passes; 4001 by 4000 does not.
  if (static_cast<long long>(cfg.width) * cfg.height > 4000LL * 4000LL)
    return fail("the level is too large for cell size " + std::to_string(cfg.cs) + " (" + std::to_string(cfg.width) +
                " × " + std::to_string(cfg.height) + " cells); raise the cell size");

  BuildContext ctx;
  RecastParts parts;
  parts.solid = rcAllocHeightfield();
  if (!parts.solid || !rcCreateHeightfield(&ctx, *parts.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("cannot create the voxel field", &ctx);

  // Slopes decide walkability; obstacles stay unwalkable whatever their slope, and being
  // on top they cut holes in the ground they stand on.
  std::vector<unsigned char> areas(static_cast<std::size_t>(nt), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris, nt, areas.data());
  // This has to follow the slope pass, which would otherwise mark an obstacle's flat top as
  // walkable.
  for (int i = 0; i < nt; ++i)
    if (geometry.areas[static_cast<std::size_t>(i)] == NavArea::Obstacle) areas[static_cast<std::size_t>(i)] = RC_NULL_AREA;
  if (!rcRasterizeTriangles(&ctx, verts, nv, tris, areas.data(), nt, *parts.solid, cfg.walkableClimb))
    return fail("cannot rasterise the triangles", &ctx);

  // The first filter makes low steps within the climb height walkable. The next two remove ledges
  // and spots without headroom, so they run after it and judge its result too.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *parts.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *parts.solid);

  parts.compact = rcAllocCompactHeightfield();
  if (!parts.compact ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid, *parts.compact))
    return fail("cannot build the compact voxel field", &ctx);
  // Pulling the walkable area in from walls and edges by the radius lets path queries treat the
  // agent as a point.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *parts.compact)) return fail("cannot erode by the agent radius", &ctx);
  // Regions are grown from these distances, so this must come first. The 0 passed to
  // rcBuildRegions is the border size; a single tile has no neighbours to overlap.
  if (!rcBuildDistanceField(&ctx, *parts.compact)) return fail("cannot build the distance field", &ctx);
  if (!rcBuildRegions(&ctx, *parts.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail("cannot build regions", &ctx);

  parts.contours = rcAllocContourSet();
  if (!parts.contours || !rcBuildContours(&ctx, *parts.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *parts.contours))
    return fail("cannot build contours", &ctx);
  parts.polys = rcAllocPolyMesh();
  if (!parts.polys || !rcBuildPolyMesh(&ctx, *parts.contours, cfg.maxVertsPerPoly, *parts.polys))
    return fail("cannot build polygons", &ctx);
  // The detail mesh adds height samples within the polygons, so that points on them follow the
  // ground more closely.
  parts.detail = rcAllocPolyMeshDetail();
  if (!parts.detail ||
      !rcBuildPolyMeshDetail(&ctx, *parts.polys, *parts.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                             *parts.detail))
    return fail("cannot build the height detail", &ctx);
  // Recast can succeed with an empty mesh. Stopping here gives the real cause instead of a packing
  // error.
  if (parts.polys->npolys == 0) return fail("nothing is walkable for this agent (too steep, too low or too narrow)");

  // Recast leaves the flags at 0, and Detour's filter passes only polygons that share a flag with
  // it, so without this no query would find one.
  for (int i = 0; i < parts.polys->npolys; ++i) parts.polys->flags[i] = kWalkFlag;

  dtNavMeshCreateParams params;
  // Fields not set below stay zero, which means no off-mesh links and a tile at 0, 0.
  std::memset(&params, 0, sizeof(params));
  params.verts = parts.polys->verts;
  params.vertCount = parts.polys->nverts;
  params.polys = parts.polys->polys;
  params.polyAreas = parts.polys->areas;
  params.polyFlags = parts.polys->flags;
  params.polyCount = parts.polys->npolys;
  params.nvp = parts.polys->nvp;
  params.detailMeshes = parts.detail->meshes;
  params.detailVerts = parts.detail->verts;
  params.detailVertsCount = parts.detail->nverts;
  params.detailTris = parts.detail->tris;
  params.detailTriCount = parts.detail->ntris;
  // Detour takes these three in world units, not the cell counts held in cfg.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentClimb;
  rcVcopy(params.bmin, parts.polys->bmin);
  rcVcopy(params.bmax, parts.polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize))
    return fail("cannot pack the mesh (" + std::to_string(parts.polys->nverts) + " vertices; at most 65535)");
  // The bytes are copied out so that Detour's block can be freed at once and the packed mesh can
  // be loaded repeatedly.
  packed.bytes.assign(data, data + dataSize);
  dtFree(data);
  packed.polygons = parts.polys->npolys;
  return true;
}

// Returns false and leaves onMesh untouched when there is no mesh or no polygon within
// searchExtent of the point.
bool NavMesh::SamplePosition(const glm::vec3& point, glm::vec3& onMesh) const {
  if (!impl_->query) return false;
  dtPolyRef ref = 0;
  float nearest[3];
  impl_->query->findNearestPoly(&point.x, &settings_.searchExtent.x, &impl_->filter, &ref, nearest);
  if (!ref) return false;
  onMesh = {nearest[0], nearest[1], nearest[2]};
  return true;
}

PathStatus NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const {
  // Clearing first means that a result of None comes with an empty list, not the corners of an
  // earlier path.
  corners.clear();
  const dtNavMeshQuery* q = impl_->query;
  if (!q) return PathStatus::None;
  const float* extent = &settings_.searchExtent.x;
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  q->findNearestPoly(&from.x, extent, &impl_->filter, &startRef, start);
  q->findNearestPoly(&to.x, extent, &impl_->filter, &endRef, end);
  if (!startRef || !endRef) return PathStatus::None;

  int count = 0;
  const dtStatus found =
      q->findPath(startRef, endRef, start, end, &impl_->filter, impl_->path.data(), &count, kMaxPathPolys);
  if (dtStatusFailed(found) || count == 0) return PathStatus::None;
  // Detour reports success even when the goal cannot be reached, so the last polygon decides. A
  // route cut off at kMaxPathPolys also ends short of endRef and counts as partial.
  const bool partial = impl_->path[static_cast<std::size_t>(count - 1)] != endRef;
  if (partial) {
    // Stop at the point of the last reachable polygon nearest to the goal.
    float closest[3];
    if (dtStatusSucceed(q->closestPointOnPoly(impl_->path[static_cast<std::size_t>(count - 1)], end, closest, nullptr)))
      rcVcopy(end, closest);
  }
  int cornerCount = 0;
  // Pulls the polygon route into a taut line and returns its turning points, start and end
  // included; a clear straight run gives two.
  const dtStatus straight = q->findStraightPath(start, end, impl_->path.data(), count, impl_->corners.data(), nullptr,
                                                nullptr, &cornerCount, kMaxCorners, 0);
  if (dtStatusFailed(straight) || cornerCount == 0) return PathStatus::None;
  for (int i = 0; i < cornerCount; ++i) {
    // Corner i starts at float i * 3, so corner 2 occupies floats 6, 7 and 8.
    const float* c = &impl_->corners[static_cast<std::size_t>(i) * 3];
    corners.emplace_back(c[0], c[1], c[2]);
  }
  return partial ? PathStatus::Partial : PathStatus::Complete;
}

}  // namespace jp
