// The game's textures: the ground and plant surfaces, the guide path's stripes,
// the coin, the UI's shapes and icons and the pride's portraits. World
// surfaces are mostly neutral detail (the material and vertex colours give the
// hue); UI shapes and icons are white on clear so an Image's colour tints them.
// Shapes are drawn from signed distance functions, which gives clean
// anti-aliased edges at any texture size.
#include "game/art/GameTextures.h"

#include "engine/render/TexturePaint.h"

namespace jp {

namespace {

using namespace paint;

// --- world surfaces ---
TextureImage Grass() {
  const int n = 256;
  Canvas c(n, n);
  // The loops and Canvas both take n, so changing it resizes the tile; Fbm receives it too, and
  // thus knows the tile size along with the pixel position.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = static_cast<float>(x), v = static_cast<float>(y);
      // Soft patches, then fine tufts: reads as grass from near and far without streaks.
      float patches = Fbm(u, v, n, 4, 3, 11);
      float tufts = Fbm(u, v, n, 32, 2, 13);
      // Subtracting 0.5 lets each noise both brighten and darken around 0.86: patches 0.75 and
      // tufts 0.25 give 0.86 + 0.04 - 0.035 = 0.865.
      float g = 0.86f + 0.16f * (patches - 0.5f) + 0.14f * (tufts - 0.5f);
      if (Hash2(x, y, 17) > 0.985f) g -= 0.07f;  // a few dark specks of soil
      // Green is raised a little and blue lowered, so g = 0.86 becomes about 0.86, 0.87, 0.79: a
      // faint tint that leaves the hue to the material.
      c.At(x, y) = {g, g * 1.01f, g * 0.92f, 1};
    }
  return c.ToImage();
}

TextureImage Bark() {
  const int n = 128;
  Canvas c(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = static_cast<float>(x), v = static_cast<float>(y);
      // U covers 16 noise units over the tile and V only 2, which stretches the features eight
      // times longer along V into vertical furrows.
      float streak = TileNoise(u * 16.0f / n, v * 2.0f / n, 16, 3);
      float grain = Fbm(u, v, n, 8, 3, 9);
      // Only streak values above 0.6 darken, so furrows stay separate instead of shading
      // everything. With grain 0.5 and streak 0.8, g is 0.72 + 0.15 - 0.125 = 0.745.
      float g = 0.72f + 0.3f * grain - 0.25f * std::max(0.0f, streak - 0.6f) * 2.5f;
      c.At(x, y) = {g, g * 0.97f, g * 0.93f, 1};
    }
  return c.ToImage();
}

TextureImage Leaves() {
  const int n = 128;
  Canvas c(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = static_cast<float>(x), v = static_cast<float>(y);
      // Both axes cover 12 noise units, so the blotches are about as wide as they are tall, unlike
      // the bark's streaks.
      float cells = TileNoise(u * 12.0f / n, v * 12.0f / n, 12, 21);
      float f = Fbm(u, v, n, 4, 3, 23);
      float g = 0.78f + 0.25f * (cells - 0.5f) + 0.15f * (f - 0.5f);
      c.At(x, y) = {g * 0.98f, g * 1.03f, g * 0.92f, 1};
    }
  return c.ToImage();
}

// Shared by rock and sand. The contrast scales the noise around 0.82, and warm raises red and
// lowers blue by the same fraction: with warm 0.05, a g of 0.80 becomes 0.84, 0.80, 0.76. The seed
// drives both the noise and the specks.
TextureImage Speckle(int seed, float contrast, float warm) {
  const int n = 128;
  Canvas c(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = static_cast<float>(x), v = static_cast<float>(y);
      float f = Fbm(u, v, n, 4, 5, seed);
      float speck = Hash2(x, y, seed) > 0.93f ? -0.08f : 0.0f;
      float g = 0.82f + contrast * (f - 0.5f) + speck;
      c.At(x, y) = {g * (1 + warm), g, g * (1 - warm), 1};
    }
  return c.ToImage();
}

// Chevrons pointing along +U, on clear, with a soft edge across V: the guide
// path's arrows flow forwards as its offset scrolls.
TextureImage PathStripes() {
  Canvas c(128, 64);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      // The half pixel samples at pixel centres, which keeps the pattern symmetric across V.
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(c.w);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(c.h) * 2 - 1;  // -1..1 across
      // Opacity is full up to |v| = 5/6 and falls to zero at |v| = 1, so the strip has no hard
      // sides.
      const float edge = std::clamp((1 - std::abs(v)) * 6, 0.0f, 1.0f);
      // Chevron: a band where u - 0.35|v| is near 0.5.
      const float d = std::abs(u - 0.5f + 0.35f * std::abs(v) - 0.1f) - 0.13f;
      // The band's centre lies at u = 0.6 - 0.35|v|, at 0.6 on the centre line and 0.25 at the
      // sides, so the tip leads along +U. With its half-width of 0.13 it stays between 0.12 and
      // 0.73, clear of the seam where the texture repeats. Scaling d by the width turns it into
      // pixels, which blends the edge over about one pixel.
      const float arrow = std::clamp(0.5f - d * static_cast<float>(c.w), 0.0f, 1.0f);
      const float bed = 0.35f;  // a faint strip under the arrows keeps the line readable
      glm::vec4 col{1, 1, 1, (bed + (1 - bed) * arrow) * edge};
      c.At(x, y) = col;
    }
  return c.ToImage();
}

TextureImage CoinFace() {
  const glm::vec4 rimClear{0.80f, 0.55f, 0.10f, 0};  // clear, but rim-coloured so filtering never pulls in black
  Canvas c(128, 128, rimClear);
  const glm::vec4 rim{0.80f, 0.55f, 0.10f, 1}, face{1.0f, 0.80f, 0.22f, 1}, shine{1.0f, 0.93f, 0.55f, 1};
  // Fills are layered, so the order matters: the smaller face disc goes over the rim disc and
  // leaves a rim 0.16 wide, and the shine and stamp go on last.
  c.Fill([](glm::vec2 p) { return Circle(p, {0, 0}, 0.96f); }, rim);
  c.Fill([](glm::vec2 p) { return Circle(p, {0, 0}, 0.80f); }, face);
  c.Fill([](glm::vec2 p) { return Arc(p, {0, 0}, 0.64f, 0.05f, 0.6f, 2.5f); }, shine);
  // A paw print stamped in the middle.
  const glm::vec4 stamp{0.85f, 0.58f, 0.12f, 1};
  c.Fill([](glm::vec2 p) { return Box(p, {0, -0.15f}, {0.22f, 0.17f}, 0.16f); }, stamp);
  // The outer toes sit lower than the inner two, following the curve of a paw. The farthest edge
  // is about 0.44 from the centre, which keeps the print inside the shine arc.
  for (glm::vec2 toe : {glm::vec2(-0.30f, 0.16f), glm::vec2(-0.10f, 0.30f), glm::vec2(0.10f, 0.30f), glm::vec2(0.30f, 0.16f)})
    c.Fill([toe](glm::vec2 p) { return Circle(p, toe, 0.10f); }, stamp);
  return c.ToImage();
}

// --- UI ---
TextureImage Panel() {
  Canvas c(128, 128);
  // The half-size of 0.98 leaves just over a pixel of clear margin on each side, room for the
  // anti-aliased edge.
  c.Fill([](glm::vec2 p) { return Box(p, {0, 0}, {0.98f, 0.98f}, 0.45f); }, {1, 1, 1, 1});
  // A slightly darker lower lip gives panels a tactile, pressed-out edge.
  c.Fill([](glm::vec2 p) { return Subtract(Box(p, {0, 0}, {0.98f, 0.98f}, 0.45f), Box(p, {0, 0.08f}, {0.98f, 0.9f}, 0.42f)); },
         {0.80f, 0.80f, 0.80f, 1});
  return c.ToImage();
}

// A pointing hand, index finger up, white with a dark outline so it reads on
// any background.
TextureImage Hand() {
  // Subtracting a constant from a signed distance pushes the outline out evenly. The same shape is
  // therefore filled twice, first dark and grown by 0.07, then white at its true size, and what
  // remains of the first is the outline.
  auto shape = [](glm::vec2 p, float grow) {
    float d = Box(p, {0.05f, -0.35f}, {0.42f, 0.38f}, 0.22f);            // palm and folded fingers
    d = Union(d, Box(p, {-0.12f, 0.30f}, {0.13f, 0.52f}, 0.13f));         // index finger
    d = Union(d, Segment(p, {-0.36f, -0.30f}, {-0.62f, 0.02f}, 0.12f));   // thumb
    d = Union(d, Box(p, {0.05f, -0.86f}, {0.34f, 0.14f}, 0.06f));         // cuff
    return d - grow;
  };
  Canvas c(128, 128);
  c.Fill([&](glm::vec2 p) { return shape(p, 0.07f); }, {0.18f, 0.12f, 0.08f, 1});
  c.Fill([&](glm::vec2 p) { return shape(p, 0); }, kWhite);
  // Knuckle creases.
  for (float x : {0.10f, 0.28f})
    c.Fill([x](glm::vec2 p) { return Segment(p, {x, -0.05f}, {x, -0.25f}, 0.02f); }, {0.55f, 0.5f, 0.45f, 1});
  // Repeats the cuff box from the shape above to recolour it, so the two sets of numbers have to
  // change together.
  c.Fill([](glm::vec2 p) { return Box(p, {0.05f, -0.86f}, {0.34f, 0.14f}, 0.06f); }, {0.35f, 0.62f, 0.95f, 1});
  return c.ToImage();
}

float Gear(glm::vec2 p) {
  float a = std::atan2(p.y, p.x);
  float r = glm::length(p);
  // The cosine repeats eight times per turn, giving eight teeth; scaling by 3 and clamping
  // flattens tips and gaps and steepens the flanks. The radius is 0.78 at angle 0 and 0.46 at
  // pi/8.
  float teeth = 0.62f + 0.16f * std::clamp(std::cos(a * 8) * 3, -1.0f, 1.0f);
  return Subtract(r - teeth, Circle(p, {0, 0}, 0.26f));
}

float Speaker(glm::vec2 p) {
  // The box ends at x = -0.39 and the cone starts at -0.45 with the same half-height of 0.22, so
  // they overlap without a seam or step.
  return Union(Box(p, {-0.55f, 0}, {0.16f, 0.22f}), Polygon(p, {{-0.45f, 0.22f}, {-0.1f, 0.55f}, {-0.1f, -0.55f}, {-0.45f, -0.22f}}));
}

float Chevron(glm::vec2 p, float dir) {
  // Mirrors the sample point rather than the shape. The direction has to be 1 (tip to the right)
  // or -1 (tip to the left), as another magnitude would also scale the distances.
  p.x *= dir;
  return Union(Segment(p, {-0.2f, 0.5f}, {0.25f, 0}, 0.13f), Segment(p, {-0.2f, -0.5f}, {0.25f, 0}, 0.13f));
}

float Star(glm::vec2 p, float outer, float inner) {
  std::vector<glm::vec2> v;
  for (int i = 0; i < 10; ++i) {
    // Ten corners 36 degrees apart alternate between the two radii, starting straight up: i = 0 is
    // an outer point at 90 degrees, i = 1 an inner one at 126.
    float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
    float r = i % 2 == 0 ? outer : inner;
    v.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return Polygon(p, v);
}

// --- portraits of the pride, for the menu's face strip ---
struct FaceLook {
  // The portraits fill this struct by position, so reordering the fields would silently swap their
  // colours.
  glm::vec4 fur, muzzle, ear;
  glm::vec4 mane;     // alpha 0: no mane
  bool spots = false; // a cub's baby spots
  float size = 1;     // of the head, a cub's is smaller
};

// A head seen from the front: mane, ears, face, muzzle, eyes and nose, on clear.
TextureImage AnimalFace(const FaceLook& look) {
  // The clear pixels carry the fur colour for the same filtering reason as on the coin.
  Canvas c(128, 128, glm::vec4(glm::vec3(look.fur), 0));
  // Scales every feature of the head, both positions and radii, but not the mane; the looks that
  // have a mane keep the default size of 1.
  const float s = look.size;
  const glm::vec4 dark{0.11f, 0.07f, 0.04f, 1}, shine{1, 1, 1, 1};
  if (look.mane.a > 0) {
    // A ragged mane: a disc with tufts around it.
    c.Fill([](glm::vec2 p) {
      float d = Circle(p, {0, -0.02f}, 0.80f);
      // Twelve tufts, 30 degrees apart, reach 0.95 from the mane's centre. The lowest ends at y =
      // -0.97, still inside the canvas.
      for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) / 12 * 2 * kPi;
        d = Union(d, Circle(p, glm::vec2(std::cos(a), std::sin(a)) * 0.78f + glm::vec2(0, -0.02f), 0.17f));
      }
      return d;
    }, look.mane);
  }
  // Ears go on before the face disc, which then covers their inner edge so they seem to grow from
  // behind the head.
  for (float x : {-0.42f, 0.42f}) {
    c.Fill([x, s](glm::vec2 p) { return Circle(p, {x * s, 0.44f * s}, 0.20f * s); }, look.fur);
    c.Fill([x, s](glm::vec2 p) { return Circle(p, {x * s, 0.44f * s}, 0.11f * s); }, look.ear);
  }
  c.Fill([s](glm::vec2 p) { return Circle(p, {0, 0}, 0.56f * s); }, look.fur);
  if (look.spots)
    for (glm::vec2 spot : {glm::vec2(-0.30f, 0.22f), glm::vec2(0.32f, 0.25f), glm::vec2(-0.05f, 0.40f)})
      c.Fill([spot, s](glm::vec2 p) { return Circle(p, spot * s, 0.06f * s); }, look.ear);
  c.Fill([s](glm::vec2 p) { return Union(Circle(p, {-0.14f * s, -0.22f * s}, 0.20f * s), Circle(p, {0.14f * s, -0.22f * s}, 0.20f * s)); },
         look.muzzle);
  for (float x : {-0.22f, 0.22f}) {
    c.Fill([x, s](glm::vec2 p) { return Circle(p, {x * s, 0.10f * s}, 0.075f * s); }, dark);
    // The glint is shifted the same way in both eyes, not mirrored, as if lit from one side.
    c.Fill([x, s](glm::vec2 p) { return Circle(p, {(x + 0.025f) * s, 0.13f * s}, 0.025f * s); }, shine);
  }
  // Subtracting the small constant rounds the triangle's corners; it scales with the head like the
  // rest.
  c.Fill([s](glm::vec2 p) { return Triangle(p, {-0.10f * s, -0.08f * s}, {0.10f * s, -0.08f * s}, {0, -0.20f * s}) - 0.02f * s; },
         dark);
  return c.ToImage();
}

}  // namespace

// Scenes and code find textures by these strings, so renaming one breaks its users. Surfaces that
// tile ask for a repeating wrap; shapes and portraits take the default.
void AddGameTextures(TextureLibrary& library) {
  library.Add("grass", &Grass, TextureWrap::Repeat);
  library.Add("bark", &Bark, TextureWrap::Repeat);
  library.Add("leaves", &Leaves, TextureWrap::Repeat);
  library.Add("rock", [] { return Speckle(41, 0.35f, 0.02f); }, TextureWrap::Repeat);
  library.Add("sand", [] { return Speckle(57, 0.15f, 0.05f); }, TextureWrap::Repeat);
  // The stripes repeat only along the path, since their sides fade to clear.
  library.Add("path_stripes", &PathStripes, TextureWrap::RepeatAlong);
  library.Add("coin_face", &CoinFace);
  library.Add("circle", [] { return Shape([](glm::vec2 p) { return Circle(p, {0, 0}, 0.98f); }); });
  library.Add("ring", [] { return Shape([](glm::vec2 p) { return Ring(p, {0, 0}, 0.85f, 0.12f); }); });
  library.Add("rounded_rect", [] { return Shape([](glm::vec2 p) { return Box(p, {0, 0}, {0.98f, 0.98f}, 0.45f); }); });
  library.Add("panel", &Panel);
  library.Add("hand", &Hand);
  library.Add("icon_play", [] { return Shape([](glm::vec2 p) { return Triangle(p, {-0.4f, 0.6f}, {0.6f, 0}, {-0.4f, -0.6f}) - 0.06f; }); });
  library.Add("icon_pause", [] { return Shape([](glm::vec2 p) { return Union(Box(p, {-0.28f, 0}, {0.15f, 0.55f}, 0.06f), Box(p, {0.28f, 0}, {0.15f, 0.55f}, 0.06f)); }); });
  library.Add("icon_home", [] {
    return Shape([](glm::vec2 p) {
      float house = Union(Triangle(p, {-0.75f, 0.05f}, {0, 0.72f}, {0.75f, 0.05f}), Box(p, {0, -0.3f}, {0.5f, 0.38f}, 0.04f));
      // The door is cut after roof and walls are joined, and both it and the walls end at y =
      // -0.68, so the doorway is open at the bottom.
      return Subtract(house, Box(p, {0, -0.42f}, {0.14f, 0.26f}, 0.04f));
    });
  });
  library.Add("icon_restart", [] {
    return Shape([](glm::vec2 p) {
      // The arc leaves a gap of 1.1 radians on the right, from -0.2 to 0.9, and the arrowhead sits
      // at its upper end.
      return Union(Arc(p, {0, 0}, 0.5f, 0.11f, 0.9f, 2 * kPi - 0.2f), Triangle(p, {0.18f, 0.62f}, {0.62f, 0.78f}, {0.52f, 0.22f}));
    });
  });
  library.Add("icon_next", [] {
    return Shape([](glm::vec2 p) {
      return Union(Triangle(p, {-0.7f, 0.5f}, {0.05f, 0}, {-0.7f, -0.5f}), Triangle(p, {-0.05f, 0.5f}, {0.7f, 0}, {-0.05f, -0.5f})) - 0.04f;
    });
  });
  library.Add("icon_settings", [] { return Shape(Gear); });
  library.Add("icon_sound", [] {
    return Shape([](glm::vec2 p) {
      return Union(Speaker(p), Union(Arc(p, {-0.1f, 0}, 0.35f, 0.07f, -0.8f, 0.8f), Arc(p, {-0.1f, 0}, 0.62f, 0.07f, -0.8f, 0.8f)));
    });
  });
  library.Add("icon_music", [] {
    return Shape([](glm::vec2 p) {
      float d = Union(Circle(p, {-0.35f, -0.45f}, 0.2f), Circle(p, {0.4f, -0.3f}, 0.2f));
      d = Union(d, Box(p, {-0.2f, 0.1f}, {0.05f, 0.55f}));
      d = Union(d, Box(p, {0.55f, 0.25f}, {0.05f, 0.55f}));
      // The slanted beam's upper corners match the tops of the two stems, at y = 0.65 and 0.8;
      // move them together.
      return Union(d, Polygon(p, {{-0.25f, 0.65f}, {0.6f, 0.8f}, {0.6f, 0.55f}, {-0.25f, 0.4f}}));
    });
  });
  library.Add("icon_vibrate", [] {
    return Shape([](glm::vec2 p) {
      float phone = Subtract(Box(p, {0, 0}, {0.3f, 0.6f}, 0.1f), Box(p, {0, 0.02f}, {0.2f, 0.44f}, 0.03f));
      float waves = Union(Segment(p, {-0.55f, 0.35f}, {-0.55f, -0.35f}, 0.05f), Segment(p, {0.55f, 0.35f}, {0.55f, -0.35f}, 0.05f));
      return Union(phone, Union(waves, Union(Segment(p, {-0.75f, 0.2f}, {-0.75f, -0.2f}, 0.05f), Segment(p, {0.75f, 0.2f}, {0.75f, -0.2f}, 0.05f))));
    });
  });
  library.Add("icon_path", [] {
    return Shape([](glm::vec2 p) {
      // A huge starting distance lets the first Union simply yield the first dot.
      float d = 1e9f;
      for (int i = 0; i < 5; ++i) {
        float t = static_cast<float>(i) / 4.0f;
        // Five dots run from (-0.6, -0.65) to (0.3, -0.15), and the sine lifts the middle of the
        // trail by 0.25, to (-0.15, -0.15).
        glm::vec2 c2{-0.6f + 0.9f * t, -0.65f + 0.5f * t + 0.25f * std::sin(t * kPi)};
        d = Union(d, Circle(p, c2, 0.08f));
      }
      float pin = Subtract(Union(Circle(p, {0.45f, 0.42f}, 0.28f), Triangle(p, {0.2f, 0.3f}, {0.45f, -0.1f}, {0.7f, 0.3f})),
                           Circle(p, {0.45f, 0.44f}, 0.11f));
      return Union(d, pin);
    });
  });
  library.Add("icon_jump", [] {
    return Shape([](glm::vec2 p) {
      float arrow = Union(Triangle(p, {-0.45f, 0.15f}, {0, 0.7f}, {0.45f, 0.15f}), Box(p, {0, -0.05f}, {0.15f, 0.3f}));
      return Union(arrow, Box(p, {0, -0.65f}, {0.6f, 0.08f}, 0.08f));
    });
  });
  library.Add("icon_attack", [] {
    return Shape([](glm::vec2 p) {
      float d = 1e9f;
      // The thickness depends on the sampled height, so each slash is fattest in the middle and
      // thins towards its ends.
      for (float x : {-0.4f, 0.0f, 0.4f}) d = Union(d, Segment(p, {x - 0.2f, 0.6f}, {x + 0.2f, -0.6f}, 0.07f + 0.04f * (1 - std::abs(p.y))));
      return d;
    });
  });
  library.Add("icon_eat", [] {
    return Shape([](glm::vec2 p) {
      float apple = Union(Circle(p, {-0.2f, -0.1f}, 0.45f), Circle(p, {0.2f, -0.1f}, 0.45f));
      apple = Subtract(apple, Circle(p, {0, 0.42f}, 0.12f));
      // The two dot products turn the point by 45 degrees about (0.22, 0.55), so a plain box
      // becomes a slanted leaf. The 0.7 factors stand for nearly unit axes, which keeps its size
      // almost unchanged.
      float leaf = Box(glm::vec2(glm::dot(p - glm::vec2(0.22f, 0.55f), glm::vec2(0.7f, 0.7f)), glm::dot(p - glm::vec2(0.22f, 0.55f), glm::vec2(-0.7f, 0.7f))), {0, 0}, {0.2f, 0.08f}, 0.08f);
      return Union(apple, Union(leaf, Segment(p, {0, 0.3f}, {0.02f, 0.6f}, 0.04f)));
    });
  });
  library.Add("icon_call", [] {
    return Shape([](glm::vec2 p) {
      // The wedge starts at the disc's centre and extends past its right edge, so the mouth opens
      // fully.
      float mouth = Subtract(Circle(p, {-0.3f, 0}, 0.4f), Triangle(p, {-0.3f, 0}, {0.2f, 0.5f}, {0.2f, -0.5f}));
      return Union(mouth, Union(Arc(p, {-0.2f, 0}, 0.55f, 0.07f, -0.7f, 0.7f), Arc(p, {-0.2f, 0}, 0.8f, 0.07f, -0.6f, 0.6f)));
    });
  });
  library.Add("icon_run", [] {
    return Shape([](glm::vec2 p) {
      float chevrons = Union(Chevron(p - glm::vec2(-0.05f, 0), 1), Chevron(p - glm::vec2(0.4f, 0), 1));
      float lines = Union(Segment(p, {-0.85f, 0.25f}, {-0.5f, 0.25f}, 0.06f), Segment(p, {-0.85f, -0.25f}, {-0.5f, -0.25f}, 0.06f));
      return Union(chevrons, lines);
    });
  });
  library.Add("icon_lock", [] {
    return Shape([](glm::vec2 p) {
      float body = Subtract(Box(p, {0, -0.25f}, {0.5f, 0.42f}, 0.1f), Union(Circle(p, {0, -0.18f}, 0.1f), Box(p, {0, -0.35f}, {0.04f, 0.15f})));
      return Union(body, Arc(p, {0, 0.2f}, 0.32f, 0.09f, 0, kPi));
    });
  });
  library.Add("icon_star", [] { return Shape([](glm::vec2 p) { return Star(p, 0.9f, 0.4f) - 0.04f; }); });
  library.Add("icon_coin", [] { return Shape([](glm::vec2 p) { return Union(Ring(p, {0, 0}, 0.78f, 0.12f), Star(p, 0.45f, 0.2f)); }); });
  library.Add("icon_close", [] { return Shape([](glm::vec2 p) { return Union(Segment(p, {-0.5f, -0.5f}, {0.5f, 0.5f}, 0.13f), Segment(p, {-0.5f, 0.5f}, {0.5f, -0.5f}, 0.13f)); }); });
  library.Add("icon_left", [] { return Shape([](glm::vec2 p) { return Chevron(p, -1); }); });
  library.Add("icon_right", [] { return Shape([](glm::vec2 p) { return Chevron(p, 1); }); });
  library.Add("face_lion", [] { return AnimalFace({Hex(0xC8963E), Hex(0xF0D9A8), Hex(0x7A4520), Hex(0x7A4520)}); });
  // A mane with zero alpha makes AnimalFace skip that layer.
  library.Add("face_lioness", [] { return AnimalFace({Hex(0xD3A95E), Hex(0xF2DEB4), Hex(0x9C6A38), glm::vec4(0)}); });
  library.Add("face_cub", [] { return AnimalFace({Hex(0xD9B46E), Hex(0xF4E2BA), Hex(0xB88E4C), glm::vec4(0), true, 0.9f}); });
  library.Add("face_elder_lion", [] { return AnimalFace({Hex(0xB48D5C), Hex(0xE6D8BC), Hex(0x6E5A44), Hex(0x8F8B85)}); });
}

}  // namespace jp
