// What textures are painted with: a float canvas with "over" compositing,
// signed distance functions for shapes, and tileable value noise. All inline:
// a painter calls them once per pixel, and a call across files per pixel would
// cost more than the arithmetic.
//
// Shape coordinates are normalised: x and y in [-1, 1] over the canvas, y up;
// a distance is negative inside its shape.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Textures.h"

namespace jp::paint {

constexpr float kPi = 3.14159265358979f;
inline const glm::vec4 kWhite{1, 1, 1, 1};

// --- noise (tileable: lattice coordinates wrap at `period`) ---

// A value in [0, 1] per lattice point and seed.
inline float Hash2(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2654435761u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

inline float TileNoise(float x, float y, int period, int seed) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  auto at = [&](int ix, int iy) { return Hash2(((ix % period) + period) % period, ((iy % period) + period) % period, seed); };
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return glm::mix(glm::mix(a, b, fx), glm::mix(c, d, fx), fy);
}

// Octaves over a tile of `size` pixels; u, v in pixels.
inline float Fbm(float u, float v, int size, int basePeriod, int octaves, int seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  int period = basePeriod;
  for (int o = 0; o < octaves; ++o) {
    const float scale = static_cast<float>(period) / static_cast<float>(size);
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

  glm::vec4& At(int x, int y) { return px[static_cast<std::size_t>(y * w + x)]; }

  // Blends `color` with coverage `a` over a pixel (straight alpha).
  void Over(int x, int y, glm::vec4 color, float a) {
    glm::vec4& d = At(x, y);
    const float sa = color.a * a;
    const float outA = sa + d.a * (1 - sa);
    if (outA <= 1e-6f) {
      d = glm::vec4(0);
      return;
    }
    glm::vec3 rgb = (glm::vec3(color) * sa + glm::vec3(d) * d.a * (1 - sa)) / outA;
    d = glm::vec4(rgb, outA);
  }

  // Fills the shape given by a signed distance in normalised units.
  // A template, not a std::function: the distance is called once per pixel.
  template <class Sdf>
  void Fill(const Sdf& sdf, glm::vec4 color, float softness = 1) {
    const float pixel = 2.0f / static_cast<float>(std::min(w, h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        glm::vec2 p{(static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2 - 1,
                    1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2};
        const float d = sdf(p) / (pixel * softness);
        const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
        if (a > 0) Over(x, y, color, a);
      }
  }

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

// A white shape on clear, `size` pixels square: what a UI image tints with its colour.
template <class Sdf>
TextureImage Shape(const Sdf& sdf, int size = 128) {
  Canvas c(size, size);
  c.Fill(sdf, kWhite);
  return c.ToImage();
}

// --- distance functions ---
inline float Circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }
// A box of half extents `half`, its corners rounded by `radius`.
inline float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float radius = 0) {
  glm::vec2 q = glm::abs(p - c) - half + glm::vec2(radius);
  return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
// A line from a to b, `r` thick on each side, round at its ends.
inline float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  glm::vec2 pa = p - a, ba = b - a;
  float t = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * t) - r;
}
// Convex or concave polygon (even-odd), exact distance to its edges.
inline float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    glm::vec2 e = v[j] - v[i], w = p - v[i];
    glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
inline float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) { return Polygon(p, {a, b, c}); }
inline float Ring(glm::vec2 p, glm::vec2 c, float r, float thickness) { return std::abs(glm::length(p - c) - r) - thickness; }
// An arc of a ring from angle a0 to a1 (radians, counter-clockwise from +x).
inline float Arc(glm::vec2 p, glm::vec2 c, float r, float thickness, float a0, float a1) {
  glm::vec2 q = p - c;
  float a = std::atan2(q.y, q.x);
  while (a < a0) a += 2 * kPi;
  while (a > a0 + 2 * kPi) a -= 2 * kPi;
  if (a <= a1) return std::abs(glm::length(q) - r) - thickness;
  glm::vec2 e0 = c + r * glm::vec2(std::cos(a0), std::sin(a0));
  glm::vec2 e1 = c + r * glm::vec2(std::cos(a1), std::sin(a1));
  return std::min(glm::length(p - e0), glm::length(p - e1)) - thickness;
}
inline float Union(float a, float b) { return std::min(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }

// An opaque colour from 0xRRGGBB.
inline glm::vec4 Hex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, 1};
}

}  // namespace jp::paint
