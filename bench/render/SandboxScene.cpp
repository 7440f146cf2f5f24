// The sandbox scene: the jungle look the game aims for, in code.
#include "bench/render/SandboxScene.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/EffectBurst.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/render/Water.h"

namespace jp::bench {

namespace {

// Builds the scene object by object: sun, camera, terrain, pond, scattered props, coins, a guide
// path and optional effects. Small helpers make a tree, a rock or a bush from primitive shapes
// through one function, which also raises this shared counter. The counter is reset at the start
// of a build and returned at its end, so builds must not overlap. The terrain has to be built
// before props are placed, since they ask it for their height.
int parts = 0;

// Adds one primitive as a child of `parent`, with position and scale local to it, and counts it.
// The renderer is returned so that callers can add a shadow or emission.
MeshRenderer& Part(World& world, Object& parent, const char* name, Shape shape, glm::vec3 pos, glm::vec3 scale,
                   glm::vec4 color, const char* texture = "", bool flat = false) {
  Object& o = world.CreateObject(name, &parent);
  o.SetLocalPosition(pos);
  o.SetLocalScale(scale);
  auto& mr = o.AddComponent<MeshRenderer>(shape, color);
  mr.material.texture = texture;
  mr.flatShading = flat;
  ++parts;
  return mr;
}

void Tree(World& world, glm::vec3 at, float size, float hue) {
  Object& tree = world.CreateObject("Tree");
  tree.SetPosition(at);
  tree.SetLocalScale(glm::vec3(size));
  auto& trunk = Part(world, tree, "Trunk", Shape::Cylinder, {0, 1.2f, 0}, {0.35f, 2.4f, 0.35f}, {0.55f, 0.38f, 0.24f, 1}, "bark");
  trunk.castsBlobShadow = true;
  // The shadow size is multiplied by `size` here in addition to the scale on the tree object: 3.4
  // becomes 4.76 for a tree of size 1.4. Only the trunk casts one, so a tree has a single blob.
  trunk.blobShadowSize = 3.4f * size;
  // A hue of 0 gives (0.36, 0.62, 0.22) and a hue near 1 gives about (0.46, 0.70, 0.22), a lighter
  // and yellower green.
  const glm::vec4 leaf{0.36f + hue * 0.1f, 0.62f + hue * 0.08f, 0.22f, 1};
  Part(world, tree, "Canopy", Shape::Icosphere, {0, 3.0f, 0}, {2.6f, 2.0f, 2.6f}, leaf, "leaves", true);
  Part(world, tree, "Canopy2", Shape::Icosphere, {0.7f, 2.6f, 0.4f}, {1.6f, 1.3f, 1.6f}, leaf * glm::vec4(1.08f, 1.05f, 1, 1), "leaves", true);
}

void Rock(World& world, glm::vec3 at, float size, float turn) {
  Object& rock = world.CreateObject("Rock");
  rock.SetPosition(at);
  rock.SetEulerAngles({0, turn, 8});
  // Unlike a tree, a rock leaves its root unscaled and puts `size` into the offset and scale of
  // the part.
  auto& mr = Part(world, rock, "Stone", Shape::Icosphere, {0, size * 0.3f, 0}, {size * 1.3f, size * 0.8f, size}, {0.62f, 0.58f, 0.52f, 1}, "rock", true);
  mr.castsBlobShadow = true;
  mr.blobShadowSize = 1.6f * size;
}

void Bush(World& world, glm::vec3 at, float size) {
  Object& bush = world.CreateObject("Bush");
  bush.SetPosition(at);
  auto& mr = Part(world, bush, "Leaves", Shape::Icosphere, {0, size * 0.35f, 0}, {size * 1.4f, size, size * 1.2f}, {0.30f, 0.55f, 0.20f, 1}, "leaves", true);
  mr.castsBlobShadow = true;
  mr.blobShadowSize = 1.5f * size;
}

}  // namespace

// With the default options this returns 418: 270 for 90 trees of three parts, 60 rocks, 80 bushes,
// the terrain, the bank, the box and 5 coins. Water, the path and the effects are not counted.
int BuildSandbox(World& world, const SandboxOptions& options) {
  parts = 0;
  Object& sun = world.CreateObject("Sun");
  sun.SetEulerAngles({50, 35, 0});
  sun.AddComponent<Light>();

  Object& camObj = world.CreateObject("Main Camera");
  camObj.SetPosition({0, 9, -16});
  camObj.SetEulerAngles({26, 0, 0});
  auto& cam = camObj.AddComponent<Camera>();
  cam.fieldOfView = 55;

  Object& ground = world.CreateObject("Ground");
  auto& terrain = ground.AddComponent<Terrain>();
  terrain.material.texture = "grass";
  terrain.flatRadius = 16;
  // Comes after flatRadius is set and before the scatter below calls HeightAt.
  terrain.Build();
  ++parts;

  Object& pond = world.CreateObject("Pond");
  // The scatter repeats this centre as (6, 5) in its pond test; move both together.
  pond.SetPosition({6, 0.02f, 5});
  auto& water = pond.AddComponent<Water>();
  water.size = {8, 6};
  water.waveHeight = 0.03f;
  water.round = true;
  // Sand banks around the pond.
  Part(world, pond, "Bank", Shape::Cylinder, {0, -0.06f, 0}, {9.6f, 0.04f, 7.6f}, {0.93f, 0.84f, 0.62f, 1}, "sand");

  // Props: a deterministic scatter that keeps the middle clear.
  std::uint32_t seed = 12345;
  // Unsigned overflow wraps by definition, so the sequence repeats on each build. Dropping the low
  // 8 bits leaves 24, which a float holds exactly, and the result stays below 1. The first draw is
  // 342300 / 16777216, about 0.0204.
  auto rnd = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  auto place = [&](float minR, float maxR) {
    for (;;) {
      // The square root favours the outer part of the ring, where there is more area to fill. For
      // radii 8 to 55, a draw of 0.25 gives 8 + 47 * 0.5 = 31.5.
      float a = rnd() * 6.2831853f, r = minR + (maxR - minR) * std::sqrt(rnd());
      // The ring is centred on z = 12, not on the origin, so the radii are measured from there.
      glm::vec3 p{std::cos(a) * r, 0, std::sin(a) * r + 12};
      if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(6, 5)) < 7) continue;  // not in the pond
      // A spot at x = 3, z = 10 is thrown away and drawn again, while x = 3, z = 20 is kept. A
      // retry uses up two more random numbers, so a change to these tests moves the props that
      // follow.
      if (std::abs(p.x) < 7 && p.z < 14) continue;                            // keep the view from the camera clear
      p.y = terrain.HeightAt(p.x, p.z);
      return p;
    }
  };
  // Trees, rocks and bushes draw from one sequence, so another tree count also moves the rocks and
  // bushes. Tree sizes run from 0.8 up to 1.4.
  for (int i = 0; i < options.trees; ++i) Tree(world, place(8, 55), 0.8f + rnd() * 0.6f, rnd());
  for (int i = 0; i < options.rocks; ++i) Rock(world, place(5, 50), 0.5f + rnd() * 1.2f, rnd() * 360);
  for (int i = 0; i < options.bushes; ++i) Bush(world, place(4, 50), 0.6f + rnd() * 0.7f);

  // A coin box and coins near the start.
  Object& box = world.CreateObject("CoinBox");
  box.SetPosition({-3, 0.5f, 6});
  Part(world, box, "Box", Shape::Box, {0, 0, 0}, {1, 1, 1}, {0.80f, 0.55f, 0.30f, 1}).castsBlobShadow = true;
  for (int i = 0; i < 5; ++i) {
    Object& coin = world.CreateObject("Coin");
    // The five coins stand in a row at x = -1.5, -0.3, 0.9, 2.1 and 3.3.
    coin.SetPosition({-1.5f + i * 1.2f, 0.8f, 3});
    // Turns the cylinder's thin axis from y to z, so the round face looks along the camera's
    // direction.
    coin.SetEulerAngles({90, 0, 0});
    auto& mr = Part(world, coin, "Body", Shape::Cylinder, {0, 0, 0}, {0.6f, 0.08f, 0.6f}, {1, 0.82f, 0.25f, 1}, "coin_face");
    mr.material.emission = 0.25f;
    mr.castsBlobShadow = true;
    mr.blobShadowSize = 0.7f;
  }

  // The guide path from the start to the coin box.
  Object& path = world.CreateObject("Path");
  auto& line = path.AddComponent<LineRenderer>();
  line.alignment = LineAlignment::Ground;
  line.width = 0.9f;
  line.material.texture = "path_stripes";
  line.material.color = {1.0f, 0.92f, 0.35f, 0.95f};
  // The points lie 0.08 above zero height, and the last one stops 0.7 short of the box's centre at
  // z = 6.
  line.SetPositions({{0, 0.08f, -4}, {0.5f, 0.08f, 0}, {-1.5f, 0.08f, 3.5f}, {-3, 0.08f, 5.3f}});

  if (options.effects) {
    Object& sparkle = world.CreateObject("Sparkle");
    sparkle.SetPosition({1, 1, 2});
    auto& fx = sparkle.AddComponent<EffectBurst>();
    // Keeps the object in the scene after its burst is over.
    fx.destroyWhenDone = false;
    fx.count = 30;
    fx.colors = {{1, 0.95f, 0.5f, 1}, {1, 1, 1, 1}};
    fx.gravity = -1;
    // The huge lifetime outlasts a benchmark run, so the particle count holds steady; otherwise
    // the burst ends after 5.
    fx.lifetime = options.endlessEffects ? 1e9f : 5;
    fx.drag = 0.5f;
    Object& confetti = world.CreateObject("Confetti");
    confetti.SetPosition({-2, 1.5f, 4});
    auto& c = confetti.AddComponent<EffectBurst>();
    c.destroyWhenDone = false;
    // Draws the pieces as box shapes in place of sprites, so the two effects exercise both ways of
    // drawing.
    c.sprites = false;
    c.shape = Shape::Box;
    c.count = 40;
    c.lifetime = options.endlessEffects ? 1e9f : 5;
    c.drag = 0.5f;
    c.startSize = 0.15f;
    c.spinSpeed = 400;
    c.gravity = -2;
    c.colors = {{1, 0.3f, 0.3f, 1}, {0.3f, 0.7f, 1, 1}, {1, 0.85f, 0.2f, 1}, {0.4f, 0.9f, 0.4f, 1}};
  }
  return parts;
}

}  // namespace jp::bench
