// Terrain heights from value noise, a flat start area and height-tinted grass.
#include "engine/render/Terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace jp {

namespace {

// Makes a grid of heights from seeded noise, flattens it around the centre and keeps it in two
// forms: an array for ground queries and a coloured mesh for drawing. OnCreate runs Build, which
// writes both together. HeightAt reads that array but uses the current size and resolution, so a
// change to the fields needs a new Build before queries and mesh agree again.
float Hash(int x, int z, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // The low 24 bits are used because a float holds such integers exactly.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);  // [0, 1]
}

float ValueNoise(float x, float z, int seed) {
  // floor, not a plain cast: x = -0.3 must fall in cell -1 with fraction 0.7, or the noise would
  // break at zero.
  const int x0 = static_cast<int>(std::floor(x)), z0 = static_cast<int>(std::floor(z));
  float fx = x - static_cast<float>(x0), fz = z - static_cast<float>(z0);
  fx = fx * fx * (3 - 2 * fx);
  fz = fz * fz * (3 - 2 * fz);
  const float a = Hash(x0, z0, seed), b = Hash(x0 + 1, z0, seed);
  const float c = Hash(x0, z0 + 1, seed), d = Hash(x0 + 1, z0 + 1, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fz;
}

}  // namespace

void Terrain::OnCreate() { Build(); }

void Terrain::Build() {
  const int n = std::max(1, resolution);
  heights_.assign(static_cast<std::size_t>((n + 1) * (n + 1)), 0.0f);
  float lo = 1e9f, hi = -1e9f;
  for (int z = 0; z <= n; ++z) {
    for (int x = 0; x <= n; ++x) {
      const float wx = (static_cast<float>(x) / static_cast<float>(n) - 0.5f) * size.x;
      const float wz = (static_cast<float>(z) / static_cast<float>(n) - 0.5f) * size.y;
      // Two octaves centred on zero: broad rolling rises with a little unevenness.
      float h = (ValueNoise(wx * noiseScale, wz * noiseScale, seed) - 0.5f) * 2 +
                (ValueNoise(wx * noiseScale * 2.7f, wz * noiseScale * 2.7f, seed + 17) - 0.5f) * 0.6f;
      // The octaves add up to at most 1.3 either way, so height 2.5 allows rises and dips of 3.25.
      h *= height;
      // The play area stays flat so that props and animals stand on y = 0 there.
      const float dist = std::sqrt(wx * wx + wz * wz);
      if (flatRadius > 0) {
        // With flatRadius 12 the hills start at 12 and reach full height at 12 + 10.6 = 22.6; the
        // + 1 keeps the divisor above zero.
        float t = std::clamp((dist - flatRadius) / (flatRadius * 0.8f + 1), 0.0f, 1.0f);
        h *= t * t * (3 - 2 * t);
      }
      heights_[static_cast<std::size_t>(z * (n + 1) + x)] = h;
      lo = std::min(lo, h);
      hi = std::max(hi, h);
    }
  }
  MeshData mesh = BuildHeightfield(heights_, n, n, size);
  // Level ground has no span to divide by, so 1 stands in and t becomes 0.
  const float span = hi - lo > 1e-4f ? hi - lo : 1;
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    Vertex& v = mesh.vertices[i];
    const float t = std::clamp((v.position.y - lo) / span, 0.0f, 1.0f);
    // A little per-vertex jitter breaks up the large even patches.
    const float jitter = (Hash(static_cast<int>(i), 3, seed) - 0.5f) * 0.08f;
    v.color = glm::mix(lowColor, highColor, std::clamp(t * 0.9f + jitter, 0.0f, 1.0f));
    v.color.a = 1;
  }
  mesh_ = std::make_shared<MeshData>(std::move(mesh));
}

float Terrain::HeightAt(float worldX, float worldZ) const {
  const int n = std::max(1, resolution);
  // True before the first Build or after resolution changed without one; indexing would then read
  // wrong cells.
  if (heights_.size() != static_cast<std::size_t>((n + 1) * (n + 1))) return GetObject().Position().y;
  const glm::vec3 origin = GetObject().Position();
  const float gx = std::clamp(((worldX - origin.x) / size.x + 0.5f) * static_cast<float>(n), 0.0f, static_cast<float>(n));
  const float gz = std::clamp(((worldZ - origin.z) / size.y + 0.5f) * static_cast<float>(n), 0.0f, static_cast<float>(n));
  // On the far edge gx equals n, so the last cell is used with fraction 1 instead of one past the
  // grid.
  const int x0 = std::min(static_cast<int>(gx), n - 1), z0 = std::min(static_cast<int>(gz), n - 1);
  const float fx = gx - static_cast<float>(x0), fz = gz - static_cast<float>(z0);
  auto at = [&](int x, int z) { return heights_[static_cast<std::size_t>(z * (n + 1) + x)]; };
  // Same split as the mesh's triangles (a-c-b and b-c-d), so objects sit on the drawn surface.
  float h;
  if (fx + fz <= 1) h = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * fx + (at(x0, z0 + 1) - at(x0, z0)) * fz;
  else h = at(x0 + 1, z0 + 1) + (at(x0, z0 + 1) - at(x0 + 1, z0 + 1)) * (1 - fx) + (at(x0 + 1, z0) - at(x0 + 1, z0 + 1)) * (1 - fz);
  return origin.y + h;
}

Terrain* FindTerrain(const World& world) {
  Terrain* found = nullptr;
  world.ForEachObject([&](Object& o) {
    // The visit cannot be stopped early, so later objects are skipped once one is found.
    if (found || !o.ActiveInHierarchy()) return;
    if (auto* t = o.GetComponent<Terrain>(); t && t->IsLive()) found = t;
  });
  return found;
}

}  // namespace jp
