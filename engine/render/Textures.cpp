// Procedural textures. World surfaces are mostly neutral detail (the material
// and vertex colours give the hue); UI shapes and icons are white on clear so an
// Image's colour tints them. Shapes are drawn from signed distance functions,
// which gives clean anti-aliased edges at any texture size.
#include "engine/render/Textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include <glm/glm.hpp>

namespace jp {

namespace {

// Draws textures by name on the CPU: noise gives the world surfaces, and signed distance shapes
// give the icons, faces and panels. Nearly everything is painted on a float Canvas, which ToImage
// turns into 8-bit RGBA, and Make picks the drawing code for a name. PrepareTextures starts
// background workers that draw the whole TextureNames list; GenerateTexture then waits for the
// picture it needs and copies it, or draws it on the calling thread when nothing was prepared. The
// drawing functions share no changing state, which is what lets several workers run them at once.
constexpr float kPi = 3.14159265358979f;

// --- noise (tileable: lattice coordinates wrap at `period`) ---
float Hash2(int x, int y, int seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates and overflowing products
  // still give the same hash everywhere.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2654435761u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// The result repeats after `period` lattice cells, so a texture tiles along an axis only when it
// spans a whole number of periods there.
float TileNoise(float x, float y, int period, int seed) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  // The remainder is taken twice because % keeps the sign: for ix = -1 and period 4, -1 + 4 = 3,
  // the last cell, where a single % would give -1.
  auto at = [&](int ix, int iy) { return Hash2(((ix % period) + period) % period, ((iy % period) + period) % period, seed); };
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return glm::mix(glm::mix(a, b, fx), glm::mix(c, d, fx), fy);
}

// Octaves over a tile of `size` pixels; u, v in pixels.
float Fbm(float u, float v, int size, int basePeriod, int octaves, int seed) {
  // Each octave doubles the period and halves the weight. Size 256 with base period 4 gives cells
  // of 64, 32 and 16 pixels, and every octave still spans whole periods, so the sum tiles.
  // Dividing by the total weight (0.875 for three octaves) brings the result back to 0..1.
  float sum = 0, amp = 0.5f, norm = 0;
  int period = basePeriod;
  for (int o = 0; o < octaves; ++o) {
    const float scale = static_cast<float>(period) / static_cast<float>(size);
    // The seed moves with the octave, so that finer layers don't repeat the lattice values of the
    // coarse one.
    sum += TileNoise(u * scale, v * scale, period, seed + o * 31) * amp;
    norm += amp;
    amp *= 0.5f;
    period *= 2;
  }
  return sum / norm;
}

// --- a float canvas with "over" compositing ---
struct Canvas {
  int w, h;
  std::vector<glm::vec4> px;
  Canvas(int width, int height, glm::vec4 fill = glm::vec4(0)) : w(width), h(height), px(static_cast<std::size_t>(width * height), fill) {}

  // Rows are stored one after another with no bounds check; callers keep x and y inside the
  // canvas.
  glm::vec4& At(int x, int y) { return px[static_cast<std::size_t>(y * w + x)]; }

  // Blends `color` with coverage `a` over a pixel (straight alpha).
  void Over(int x, int y, glm::vec4 color, float a) {
    glm::vec4& d = At(x, y);
    // Straight alpha means the colour is weighted by both alphas and divided by the total again.
    // White at half coverage over a clear pixel stays pure white with alpha 0.5; over opaque black
    // it becomes mid grey with alpha 1.
    const float sa = color.a * a;
    const float outA = sa + d.a * (1 - sa);
    // With nothing on either side there is no colour to average, and the division below would blow
    // up.
    if (outA <= 1e-6f) {
      d = glm::vec4(0);
      return;
    }
    glm::vec3 rgb = (glm::vec3(color) * sa + glm::vec3(d) * d.a * (1 - sa)) / outA;
    d = glm::vec4(rgb, outA);
  }

  // Fills the shape given by a signed distance in normalised units (x, y in
  // [-1, 1], y up). Negative is inside.
  // A template, not a std::function: the distance is called once per pixel.
  template <class Sdf>
  void Fill(const Sdf& sdf, glm::vec4 color, float softness = 1) {
    // The size of one pixel in normalised units, 2 / 128 = 0.0156 on a 128 canvas. Dividing the
    // distance by it gives the edge the same width in pixels at any texture size.
    const float pixel = 2.0f / static_cast<float>(std::min(w, h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Samples the pixel's centre and flips y, so row 0 is the top of a shape. Code that writes
        // through At works in rows going down instead.
        glm::vec2 p{(static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2 - 1,
                    1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2};
        const float d = sdf(p) / (pixel * softness);
        // Coverage is 0.5 right on the outline and full half a pixel inside; a larger softness
        // widens this ramp.
        const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
        // Pixels outside the shape are not touched, so they keep the canvas's fill colour under
        // zero alpha. CoinFace and AnimalFace depend on this.
        if (a > 0) Over(x, y, color, a);
      }
  }

  // The clamp matters because surface colours can pass 1: the brightest grass green, about 1.02,
  // would round to 260 and wrap to 4 in a byte.
  TextureImage ToImage() const {
    TextureImage img;
    img.width = w;
    img.height = h;
    img.rgba.resize(px.size() * 4);
    for (std::size_t i = 0; i < px.size(); ++i)
      for (int c = 0; c < 4; ++c)
        img.rgba[i * 4 + static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>(std::lround(std::clamp(px[i][c], 0.0f, 1.0f) * 255));
    return img;
  }
};

// --- distance functions (normalised units) ---
float Circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }
// `half` is the full extent including the rounding, so a larger radius cuts into the corners
// without growing the box. A radius equal to the smaller half gives a pill.
float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float radius = 0) {
  glm::vec2 q = glm::abs(p - c) - half + glm::vec2(radius);
  return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
// A line with round ends: clamping t makes points beyond an end measure to that end. The two ends
// must differ, or the division is zero by zero.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  glm::vec2 pa = p - a, ba = b - a;
  float t = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * t) - r;
}
// Convex or concave polygon (even-odd), exact distance to its edges.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
  // Distances stay squared until the single square root at the end. v must not be empty, and
  // neighbouring points must differ.
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  // j trails one behind i and starts at the last point, so the first pass handles the closing
  // edge.
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    glm::vec2 e = v[j] - v[i], w = p - v[i];
    glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // One comparison includes equality and the other does not, so a corner shared by two edges
    // counts as one crossing. The sign flips at each crossing, an odd number means inside, and the
    // winding direction doesn't matter.
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
// `thickness` is half the band: r = 0.85 with 0.12 covers 0.73 to 0.97.
float Ring(glm::vec2 p, glm::vec2 c, float r, float thickness) { return std::abs(glm::length(p - c) - r) - thickness; }
// An arc of a ring from angle a0 to a1 (radians, counter-clockwise from +x).
float Arc(glm::vec2 p, glm::vec2 c, float r, float thickness, float a0, float a1) {
  glm::vec2 q = p - c;
  // atan2 gives -pi..pi, so the loops shift the angle into the turn that starts at a0. For an arc
  // from 0.9 to 6.08, a point at -1 becomes 5.28 and is on the arc.
  float a = std::atan2(q.y, q.x);
  while (a < a0) a += 2 * kPi;
  while (a > a0 + 2 * kPi) a -= 2 * kPi;
  // Within the sweep the distance is that of a ring; past it, that of the nearer end point, which
  // rounds the ends.
  if (a <= a1) return std::abs(glm::length(q) - r) - thickness;
  glm::vec2 e0 = c + r * glm::vec2(std::cos(a0), std::sin(a0));
  glm::vec2 e1 = c + r * glm::vec2(std::cos(a1), std::sin(a1));
  return std::min(glm::length(p - e0), glm::length(p - e1)) - thickness;
}
// Union and Subtract keep the outline right, but deep inside or far away the value may no longer
// be the true distance. Fill only needs it to be good near the edge.
float Union(float a, float b) { return std::min(a, b); }
float Subtract(float a, float b) { return std::max(a, -b); }

const glm::vec4 kWhite{1, 1, 1, 1};

// --- world surfaces ---
TextureImage Grass() {
  const int n = 256;
  Canvas c(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = static_cast<float>(x), v = static_cast<float>(y);
      // Soft patches, then fine tufts: reads as grass from near and far without streaks.
      float patches = Fbm(u, v, n, 4, 3, 11);
      float tufts = Fbm(u, v, n, 32, 2, 13);
      float g = 0.86f + 0.16f * (patches - 0.5f) + 0.14f * (tufts - 0.5f);
      // A hash per pixel, not noise, so the specks stay single pixels; about 1.5 percent of them
      // pass the test.
      if (Hash2(x, y, 17) > 0.985f) g -= 0.07f;  // a few dark specks of soil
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
      // Different scales per axis stretch the cells to 8 pixels across and 64 along V, which reads
      // as grain running up a trunk.
      float streak = TileNoise(u * 16.0f / n, v * 2.0f / n, 16, 3);
      float grain = Fbm(u, v, n, 8, 3, 9);
      // Only streaks above 0.6 darken the bark: a value of 0.8 takes off 0.125, while 0.5 takes
      // off nothing, so cracks stay apart.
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
      // Twelve cells over 128 pixels, clumps of about 11 pixels, with the period matching so that
      // they wrap on both axes.
      float cells = TileNoise(u * 12.0f / n, v * 12.0f / n, 12, 21);
      float f = Fbm(u, v, n, 4, 3, 23);
      float g = 0.78f + 0.25f * (cells - 0.5f) + 0.15f * (f - 0.5f);
      c.At(x, y) = {g * 0.98f, g * 1.03f, g * 0.92f, 1};
    }
  return c.ToImage();
}

// `contrast` scales the noise around a base of 0.82, and `warm` lifts red and lowers blue by the
// same fraction, so sand at 0.05 is a little yellower than rock at 0.02.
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
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(c.w);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(c.h) * 2 - 1;  // -1..1 across
      // Fully solid over the inner five sixths of the half width; at |v| = 0.9 it is down to 0.6.
      const float edge = std::clamp((1 - std::abs(v)) * 6, 0.0f, 1.0f);
      // Chevron: a band where u - 0.35|v| is near 0.5.
      const float d = std::abs(u - 0.5f + 0.35f * std::abs(v) - 0.1f) - 0.13f;
      // d is in units of the texture's width, so times c.w it is in pixels and the edge is one
      // pixel soft. The band runs from 0.47 to 0.73 in the middle and from 0.12 to 0.38 at the
      // sides, so it never crosses the tile's end.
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
  // Later fills cover earlier ones, so the order is rim, face, shine, stamp. The face's smaller
  // disc leaves a rim 0.16 wide.
  c.Fill([](glm::vec2 p) { return Circle(p, {0, 0}, 0.96f); }, rim);
  c.Fill([](glm::vec2 p) { return Circle(p, {0, 0}, 0.80f); }, face);
  c.Fill([](glm::vec2 p) { return Arc(p, {0, 0}, 0.64f, 0.05f, 0.6f, 2.5f); }, shine);
  // A paw print stamped in the middle.
  const glm::vec4 stamp{0.85f, 0.58f, 0.12f, 1};
  c.Fill([](glm::vec2 p) { return Box(p, {0, -0.15f}, {0.22f, 0.17f}, 0.16f); }, stamp);
  for (glm::vec2 toe : {glm::vec2(-0.30f, 0.16f), glm::vec2(-0.10f, 0.30f), glm::vec2(0.10f, 0.30f), glm::vec2(0.30f, 0.16f)})
    c.Fill([toe](glm::vec2 p) { return Circle(p, toe, 0.10f); }, stamp);
  return c.ToImage();
}

TextureImage Sparkle() {
  Canvas c(64, 64);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      glm::vec2 p{(static_cast<float>(x) + 0.5f) / 32 - 1, (static_cast<float>(y) + 0.5f) / 32 - 1};
      const float r = glm::length(p);
      // Two thin crossed rays: each vanishes about 0.11 from its axis and fades towards its tip.
      // They add up to 2 in the middle, which the clamp below evens out.
      const float star = std::max(0.0f, 1 - std::abs(p.x) * 9) * std::max(0.0f, 1 - std::abs(p.y)) +
                         std::max(0.0f, 1 - std::abs(p.y) * 9) * std::max(0.0f, 1 - std::abs(p.x));
      const float glow = std::max(0.0f, 1 - r) * std::max(0.0f, 1 - r) * 0.7f;
      // The colour is white even where alpha is 0, so filtering between pixels cannot darken the
      // rays.
      c.At(x, y) = {1, 1, 1, std::clamp(star + glow, 0.0f, 1.0f)};
    }
  return c.ToImage();
}

TextureImage SoftCircle() {
  Canvas c(64, 64);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      glm::vec2 p{(static_cast<float>(x) + 0.5f) / 32 - 1, (static_cast<float>(y) + 0.5f) / 32 - 1};
      // Solid in the middle, fading over the outer half: blob shadows keep their size.
      const float t = std::clamp((1 - glm::length(p)) / 0.6f, 0.0f, 1.0f);
      // Full up to 0.4 from the centre, 0.5 at 0.7 and clear at 1, so the quad's edges never show.
      c.At(x, y) = {1, 1, 1, t * t * (3 - 2 * t)};
    }
  return c.ToImage();
}

// --- UI ---
template <class Sdf>
TextureImage Shape(const Sdf& sdf, int size = 128) {
  Canvas c(size, size);
  c.Fill(sdf, kWhite);
  return c.ToImage();
}

TextureImage Panel() {
  Canvas c(128, 128);
  // The lip is this box minus one moved up by 0.08 and 0.08 shorter each way. Both tops meet at
  // 0.98, so the strip shows along the bottom only, from -0.98 to -0.82, about 10 pixels.
  c.Fill([](glm::vec2 p) { return Box(p, {0, 0}, {0.98f, 0.98f}, 0.45f); }, {1, 1, 1, 1});
  // A slightly darker lower lip gives panels a tactile, pressed-out edge.
  c.Fill([](glm::vec2 p) { return Subtract(Box(p, {0, 0}, {0.98f, 0.98f}, 0.45f), Box(p, {0, 0.08f}, {0.98f, 0.9f}, 0.42f)); },
         {0.80f, 0.80f, 0.80f, 1});
  return c.ToImage();
}

// A pointing hand, index finger up, white with a dark outline so it reads on
// any background.
TextureImage Hand() {
  // `grow` is subtracted from the distance, which moves the whole outline outwards evenly, so one
  // shape serves both the outline and the fill.
  auto shape = [](glm::vec2 p, float grow) {
    float d = Box(p, {0.05f, -0.35f}, {0.42f, 0.38f}, 0.22f);            // palm and folded fingers
    d = Union(d, Box(p, {-0.12f, 0.30f}, {0.13f, 0.52f}, 0.13f));         // index finger
    d = Union(d, Segment(p, {-0.36f, -0.30f}, {-0.62f, 0.02f}, 0.12f));   // thumb
    d = Union(d, Box(p, {0.05f, -0.86f}, {0.34f, 0.14f}, 0.06f));         // cuff
    return d - grow;
  };
  Canvas c(128, 128);
  // The dark, larger hand must come first: the white one then covers all but a border of about 4.5
  // pixels.
  c.Fill([&](glm::vec2 p) { return shape(p, 0.07f); }, {0.18f, 0.12f, 0.08f, 1});
  c.Fill([&](glm::vec2 p) { return shape(p, 0); }, kWhite);
  // Knuckle creases.
  for (float x : {0.10f, 0.28f})
    c.Fill([x](glm::vec2 p) { return Segment(p, {x, -0.05f}, {x, -0.25f}, 0.02f); }, {0.55f, 0.5f, 0.45f, 1});
  c.Fill([](glm::vec2 p) { return Box(p, {0.05f, -0.86f}, {0.34f, 0.14f}, 0.06f); }, {0.35f, 0.62f, 0.95f, 1});
  return c.ToImage();
}

float Gear(glm::vec2 p) {
  float a = std::atan2(p.y, p.x);
  float r = glm::length(p);
  // Eight teeth from cos(8a). Multiplying by 3 and clamping flattens tops and gaps and leaves
  // short slopes, so the radius goes between 0.46 and 0.78.
  float teeth = 0.62f + 0.16f * std::clamp(std::cos(a * 8) * 3, -1.0f, 1.0f);
  // The distance is measured along the radius only, so it is approximate on the slopes of the
  // teeth.
  return Subtract(r - teeth, Circle(p, {0, 0}, 0.26f));
}

float Speaker(glm::vec2 p) {
  // The box reaches to -0.39 and the horn starts at -0.45; the overlap leaves no seam between
  // them.
  return Union(Box(p, {-0.55f, 0}, {0.16f, 0.22f}), Polygon(p, {{-0.45f, 0.22f}, {-0.1f, 0.55f}, {-0.1f, -0.55f}, {-0.45f, -0.22f}}));
}

float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c2) { return Polygon(p, {a, b, c2}); }

float Chevron(glm::vec2 p, float dir) {
  // Mirroring the point mirrors the shape: 1 points right, -1 points left.
  p.x *= dir;
  return Union(Segment(p, {-0.2f, 0.5f}, {0.25f, 0}, 0.13f), Segment(p, {-0.2f, -0.5f}, {0.25f, 0}, 0.13f));
}

float Star(glm::vec2 p, float outer, float inner) {
  std::vector<glm::vec2> v;
  for (int i = 0; i < 10; ++i) {
    // Starts straight up and steps by 36 degrees, switching between outer and inner radius, which
    // gives five points with one on top.
    float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
    float r = i % 2 == 0 ? outer : inner;
    v.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return Polygon(p, v);
}

// --- portraits of the pride, for the menu's face strip ---
struct FaceLook {
  // `fur` also colours the clear background, and `ear` is used for a cub's spots as well as the
  // inner ears.
  glm::vec4 fur, muzzle, ear;
  glm::vec4 mane;     // alpha 0: no mane
  bool spots = false; // a cub's baby spots
  float size = 1;     // of the head, a cub's is smaller
};

// Reads red, green and blue from high to low byte and makes the colour opaque: 0xC8963E becomes
// about 0.78, 0.59, 0.24.
glm::vec4 Hex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, 1};
}

// A head seen from the front: mane, ears, face, muzzle, eyes and nose, on clear.
TextureImage AnimalFace(const FaceLook& look) {
  // The background is clear but fur-coloured, so filtering at the outline blends in fur rather
  // than black.
  Canvas c(128, 128, glm::vec4(glm::vec3(look.fur), 0));
  // Scales the place and size of each feature alike, so a smaller head keeps its proportions. The
  // mane does not use it.
  const float s = look.size;
  const glm::vec4 dark{0.11f, 0.07f, 0.04f, 1}, shine{1, 1, 1, 1};
  if (look.mane.a > 0) {
    // A ragged mane: a disc with tufts around it.
    c.Fill([](glm::vec2 p) {
      // Twelve tufts, one every 30 degrees, centred near the disc's edge and reaching to about
      // 0.95, so the mane stays inside the picture.
      float d = Circle(p, {0, -0.02f}, 0.80f);
      for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) / 12 * 2 * kPi;
        d = Union(d, Circle(p, glm::vec2(std::cos(a), std::sin(a)) * 0.78f + glm::vec2(0, -0.02f), 0.17f));
      }
      return d;
    }, look.mane);
  }
  // Drawn before the head so that its disc hides the inner part of the ears, and after the mane so
  // that they stand out from it.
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
    // The highlight moves to the same side in both eyes, as if lit by one light, so it is not
    // mirrored with x.
    c.Fill([x, s](glm::vec2 p) { return Circle(p, {(x + 0.025f) * s, 0.13f * s}, 0.025f * s); }, shine);
  }
  // Taking 0.02 off the distance swells the triangle and rounds its corners. It comes after the
  // muzzle, which would cover it.
  c.Fill([s](glm::vec2 p) { return Triangle(p, {-0.10f * s, -0.08f * s}, {0.10f * s, -0.08f * s}, {0, -0.20f * s}) - 0.02f * s; },
         dark);
  return c.ToImage();
}

// Returns false for an unknown name and leaves `out` as it was, so callers clear it first. A name
// added here belongs in TextureNames too, or it is not prepared ahead.
bool Make(std::string_view name, TextureImage& out) {
  if (name == "white") {
    Canvas c(4, 4, kWhite);
    out = c.ToImage();
  } else if (name == "grass") out = Grass();
  else if (name == "bark") out = Bark();
  else if (name == "leaves") out = Leaves();
  else if (name == "rock") out = Speckle(41, 0.35f, 0.02f);
  else if (name == "sand") out = Speckle(57, 0.15f, 0.05f);
  else if (name == "path_stripes") out = PathStripes();
  else if (name == "coin_face") out = CoinFace();
  else if (name == "sparkle") out = Sparkle();
  else if (name == "soft_circle") out = SoftCircle();
  else if (name == "circle") out = Shape([](glm::vec2 p) { return Circle(p, {0, 0}, 0.98f); });
  else if (name == "ring") out = Shape([](glm::vec2 p) { return Ring(p, {0, 0}, 0.85f, 0.12f); });
  else if (name == "rounded_rect") out = Shape([](glm::vec2 p) { return Box(p, {0, 0}, {0.98f, 0.98f}, 0.45f); });
  else if (name == "panel") out = Panel();
  else if (name == "hand") out = Hand();
  else if (name == "icon_play") out = Shape([](glm::vec2 p) { return Triangle(p, {-0.4f, 0.6f}, {0.6f, 0}, {-0.4f, -0.6f}) - 0.06f; });
  else if (name == "icon_pause") out = Shape([](glm::vec2 p) { return Union(Box(p, {-0.28f, 0}, {0.15f, 0.55f}, 0.06f), Box(p, {0.28f, 0}, {0.15f, 0.55f}, 0.06f)); });
  else if (name == "icon_home")
    out = Shape([](glm::vec2 p) {
      float house = Union(Triangle(p, {-0.75f, 0.05f}, {0, 0.72f}, {0.75f, 0.05f}), Box(p, {0, -0.3f}, {0.5f, 0.38f}, 0.04f));
      // The door's foot is at -0.68, level with the bottom of the wall, so the opening reaches the
      // ground.
      return Subtract(house, Box(p, {0, -0.42f}, {0.14f, 0.26f}, 0.04f));
    });
  else if (name == "icon_restart")
    out = Shape([](glm::vec2 p) {
      // The arc leaves a gap of about 1.1 radians on the right, and the arrowhead sits at its
      // upper end.
      return Union(Arc(p, {0, 0}, 0.5f, 0.11f, 0.9f, 2 * kPi - 0.2f), Triangle(p, {0.18f, 0.62f}, {0.62f, 0.78f}, {0.52f, 0.22f}));
    });
  else if (name == "icon_next")
    out = Shape([](glm::vec2 p) {
      return Union(Triangle(p, {-0.7f, 0.5f}, {0.05f, 0}, {-0.7f, -0.5f}), Triangle(p, {-0.05f, 0.5f}, {0.7f, 0}, {-0.05f, -0.5f})) - 0.04f;
    });
  else if (name == "icon_settings") out = Shape(Gear);
  else if (name == "icon_sound")
    out = Shape([](glm::vec2 p) {
      return Union(Speaker(p), Union(Arc(p, {-0.1f, 0}, 0.35f, 0.07f, -0.8f, 0.8f), Arc(p, {-0.1f, 0}, 0.62f, 0.07f, -0.8f, 0.8f)));
    });
  else if (name == "icon_music")
    out = Shape([](glm::vec2 p) {
      float d = Union(Circle(p, {-0.35f, -0.45f}, 0.2f), Circle(p, {0.4f, -0.3f}, 0.2f));
      d = Union(d, Box(p, {-0.2f, 0.1f}, {0.05f, 0.55f}));
      d = Union(d, Box(p, {0.55f, 0.25f}, {0.05f, 0.55f}));
      return Union(d, Polygon(p, {{-0.25f, 0.65f}, {0.6f, 0.8f}, {0.6f, 0.55f}, {-0.25f, 0.4f}}));
    });
  else if (name == "icon_vibrate")
    out = Shape([](glm::vec2 p) {
      float phone = Subtract(Box(p, {0, 0}, {0.3f, 0.6f}, 0.1f), Box(p, {0, 0.02f}, {0.2f, 0.44f}, 0.03f));
      float waves = Union(Segment(p, {-0.55f, 0.35f}, {-0.55f, -0.35f}, 0.05f), Segment(p, {0.55f, 0.35f}, {0.55f, -0.35f}, 0.05f));
      return Union(phone, Union(waves, Union(Segment(p, {-0.75f, 0.2f}, {-0.75f, -0.2f}, 0.05f), Segment(p, {0.75f, 0.2f}, {0.75f, -0.2f}, 0.05f))));
    });
  else if (name == "icon_path")
    out = Shape([](glm::vec2 p) {
      // Starts larger than any real distance, so the first dot's value replaces it.
      float d = 1e9f;
      for (int i = 0; i < 5; ++i) {
        float t = static_cast<float>(i) / 4.0f;
        // Five dots from (-0.6, -0.65) to (0.3, -0.15); the sine lifts the middle one by 0.25,
        // bending the trail.
        glm::vec2 c2{-0.6f + 0.9f * t, -0.65f + 0.5f * t + 0.25f * std::sin(t * kPi)};
        d = Union(d, Circle(p, c2, 0.08f));
      }
      float pin = Subtract(Union(Circle(p, {0.45f, 0.42f}, 0.28f), Triangle(p, {0.2f, 0.3f}, {0.45f, -0.1f}, {0.7f, 0.3f})),
                           Circle(p, {0.45f, 0.44f}, 0.11f));
      return Union(d, pin);
    });
  else if (name == "icon_jump")
    out = Shape([](glm::vec2 p) {
      float arrow = Union(Triangle(p, {-0.45f, 0.15f}, {0, 0.7f}, {0.45f, 0.15f}), Box(p, {0, -0.05f}, {0.15f, 0.3f}));
      return Union(arrow, Box(p, {0, -0.65f}, {0.6f, 0.08f}, 0.08f));
    });
  else if (name == "icon_attack")
    out = Shape([](glm::vec2 p) {
      float d = 1e9f;
      // Three parallel slanted claw marks. The radius depends on the pixel's height, 0.11 at the
      // middle and about 0.086 at the ends, so they taper.
      for (float x : {-0.4f, 0.0f, 0.4f}) d = Union(d, Segment(p, {x - 0.2f, 0.6f}, {x + 0.2f, -0.6f}, 0.07f + 0.04f * (1 - std::abs(p.y))));
      return d;
    });
  else if (name == "icon_eat")
    out = Shape([](glm::vec2 p) {
      float apple = Union(Circle(p, {-0.2f, -0.1f}, 0.45f), Circle(p, {0.2f, -0.1f}, 0.45f));
      apple = Subtract(apple, Circle(p, {0, 0.42f}, 0.12f));
      // The two dot products turn the point by 45 degrees to tilt the leaf. The axes have length
      // 0.99, close enough to 1 for the distance to hold.
      float leaf = Box(glm::vec2(glm::dot(p - glm::vec2(0.22f, 0.55f), glm::vec2(0.7f, 0.7f)), glm::dot(p - glm::vec2(0.22f, 0.55f), glm::vec2(-0.7f, 0.7f))), {0, 0}, {0.2f, 0.08f}, 0.08f);
      return Union(apple, Union(leaf, Segment(p, {0, 0.3f}, {0.02f, 0.6f}, 0.04f)));
    });
  else if (name == "icon_call")
    out = Shape([](glm::vec2 p) {
      // The wedge starts at the disc's centre and opens 45 degrees up and down, leaving a mouth
      // that faces the sound arcs.
      float mouth = Subtract(Circle(p, {-0.3f, 0}, 0.4f), Triangle(p, {-0.3f, 0}, {0.2f, 0.5f}, {0.2f, -0.5f}));
      return Union(mouth, Union(Arc(p, {-0.2f, 0}, 0.55f, 0.07f, -0.7f, 0.7f), Arc(p, {-0.2f, 0}, 0.8f, 0.07f, -0.6f, 0.6f)));
    });
  else if (name == "icon_run")
    out = Shape([](glm::vec2 p) {
      float chevrons = Union(Chevron(p - glm::vec2(-0.05f, 0), 1), Chevron(p - glm::vec2(0.4f, 0), 1));
      float lines = Union(Segment(p, {-0.85f, 0.25f}, {-0.5f, 0.25f}, 0.06f), Segment(p, {-0.85f, -0.25f}, {-0.5f, -0.25f}, 0.06f));
      return Union(chevrons, lines);
    });
  else if (name == "icon_lock")
    out = Shape([](glm::vec2 p) {
      float body = Subtract(Box(p, {0, -0.25f}, {0.5f, 0.42f}, 0.1f), Union(Circle(p, {0, -0.18f}, 0.1f), Box(p, {0, -0.35f}, {0.04f, 0.15f})));
      // The half ring ends at y = 0.2 with round ends reaching 0.11, below the body's top at 0.17,
      // so the shackle joins the body.
      return Union(body, Arc(p, {0, 0.2f}, 0.32f, 0.09f, 0, kPi));
    });
  else if (name == "icon_star") out = Shape([](glm::vec2 p) { return Star(p, 0.9f, 0.4f) - 0.04f; });
  else if (name == "icon_coin")
    out = Shape([](glm::vec2 p) { return Union(Ring(p, {0, 0}, 0.78f, 0.12f), Star(p, 0.45f, 0.2f)); });
  else if (name == "icon_close")
    out = Shape([](glm::vec2 p) { return Union(Segment(p, {-0.5f, -0.5f}, {0.5f, 0.5f}, 0.13f), Segment(p, {-0.5f, 0.5f}, {0.5f, -0.5f}, 0.13f)); });
  else if (name == "icon_left") out = Shape([](glm::vec2 p) { return Chevron(p, -1); });
  else if (name == "icon_right") out = Shape([](glm::vec2 p) { return Chevron(p, 1); });
  else if (name == "face_lion") out = AnimalFace({Hex(0xC8963E), Hex(0xF0D9A8), Hex(0x7A4520), Hex(0x7A4520)});
  else if (name == "face_lioness") out = AnimalFace({Hex(0xD3A95E), Hex(0xF2DEB4), Hex(0x9C6A38), glm::vec4(0)});
  else if (name == "face_cub") out = AnimalFace({Hex(0xD9B46E), Hex(0xF4E2BA), Hex(0xB88E4C), glm::vec4(0), true, 0.9f});
  else if (name == "face_elder_lion") out = AnimalFace({Hex(0xB48D5C), Hex(0xE6D8BC), Hex(0x6E5A44), Hex(0x8F8B85)});
  else return false;
  return true;
}

}  // namespace

const std::vector<std::string>& TextureNames() {
  // Built once, on first use, and thread-safe. A name's index here is also the index of its
  // promise and future. Each name needs a branch in Make: Work ignores Make's result, so a name
  // without one would be handed out as an empty image.
  static const std::vector<std::string> names{
      "white",        "grass",       "bark",         "leaves",      "rock",        "sand",         "path_stripes",
      "coin_face",    "sparkle",     "soft_circle",  "circle",      "ring",        "rounded_rect", "panel",
      "hand",         "icon_play",   "icon_pause",   "icon_home",   "icon_restart", "icon_next",   "icon_settings",
      "icon_sound",   "icon_music",  "icon_vibrate", "icon_path",   "icon_jump",   "icon_attack",  "icon_eat",
      "icon_call",    "icon_run",    "icon_lock",    "icon_star",   "icon_coin",   "icon_close",   "icon_left",
      "icon_right",   "face_lion",   "face_lioness", "face_cub",    "face_elder_lion"};
  return names;
}

namespace {

// Every named texture, drawn once by a few workers that take the next name in turn.
class PreparedTextures {
 public:
  PreparedTextures() : promises_(TextureNames().size()) {
    // All futures exist before any worker starts, so the vector never changes while others read
    // it. A promise gives out its future once; sharing it lets many callers wait on the same
    // picture.
    for (std::promise<TextureImage>& p : promises_) futures_.push_back(p.get_future().share());
    // hardware_concurrency may return 0, and the floor of 2 still leaves one worker. With 8 cores,
    // min(7, 4) gives 4 workers.
    const unsigned cores = std::max(std::thread::hardware_concurrency(), 2u);
    const unsigned workers = std::min(cores - 1, 4u);
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
  }

  // Null for a name that isn't listed. The pointer stays good as long as this object, since
  // futures_ is not changed after construction.
  const std::shared_future<TextureImage>* Find(std::string_view name) const {
    const std::vector<std::string>& names = TextureNames();
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return &futures_[i];
    return nullptr;
  }

 private:
  void Work() {
    const std::vector<std::string>& names = TextureNames();
    // The atomic counter gives each index to one worker, so no promise is set twice, which would
    // throw. Slow pictures don't hold up the others, and counting past the end just stops the
    // loop.
    for (std::size_t i = next_++; i < names.size(); i = next_++) {
      TextureImage image;
      Make(names[i], image);
      promises_[i].set_value(std::move(image));
    }
  }

  std::vector<std::promise<TextureImage>> promises_;
  std::vector<std::shared_future<TextureImage>> futures_;
  // Must be set up before the workers start, since they take their first index from it at once.
  std::atomic<std::size_t> next_{0};
  std::vector<std::jthread> workers_;  // last: joined before the promises go
};

std::once_flag gPrepareOnce;
std::atomic<const PreparedTextures*> gPrepared{nullptr};

}  // namespace

void PrepareTextures() {
  std::call_once(gPrepareOnce, [] {
    // Construction only starts the workers, so this returns without waiting for pictures. Being
    // static, the object outlives the call, and its destructor joins them at exit.
    static const PreparedTextures prepared;
    // Release here pairs with the acquire in GenerateTexture: whoever sees the pointer also sees
    // the finished list of futures.
    gPrepared.store(&prepared, std::memory_order_release);
  });
}

bool DrawTexture(std::string_view name, TextureImage& out) {
  // An unknown name thus leaves an empty image, not the caller's old picture.
  out = {};
  return Make(name, out);
}

bool GenerateTexture(std::string_view name, TextureImage& out) {
  if (const PreparedTextures* prepared = gPrepared.load(std::memory_order_acquire))
    if (const std::shared_future<TextureImage>* image = prepared->Find(name)) {
      // Waits if a worker is still drawing this texture. The result is copied, since the shared
      // picture must remain for later callers.
      out = image->get();
      return true;
    }
  // Reached when PrepareTextures was not called or the name isn't listed; the drawing then takes
  // place on the calling thread.
  return DrawTexture(name, out);
}

// The border is a fraction of the texture's side. The corners end at 0.01 of margin plus 0.225 of
// radius = 0.235, inside the 0.25, so stretching the middle leaves them round.
float TextureBorder(std::string_view name) { return name == "rounded_rect" || name == "panel" ? 0.25f : 0.0f; }

}  // namespace jp
