// The UI painter: turns the UI service's draw list into window-pixel triangles,
// merging neighbours that share a texture into one draw. Images follow their
// rect's corners (so rotated and scaled elements draw right), fill horizontally,
// vertically or radially, and round their corners in the shader. Text is laid
// out once per change of its content, size or box and kept per label; a fade or
// colour change only recolours the cached glyphs.
#include "engine/render/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/GpuCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace jp {

namespace {

constexpr float kPi = 3.14159265358979f;

struct UiVertex {
  glm::vec2 position;
  glm::vec2 uv;
  glm::vec4 color;
  glm::vec2 local;
  glm::vec4 shape;  // half width, half height, corner radius, mode (0 image, 1 text)
};

struct UiDraw {
  GLuint texture;
  GLint first;
  GLsizei count;
};

struct LaidGlyph {
  glm::vec2 position;  // bitmap top-left in the text box, raster pixels, y down
  glm::vec2 size;
  glm::vec2 uv0, uv1;
  std::uint32_t run;
};

struct TextLayout {
  std::uint64_t key = 0;
  unsigned generation = ~0u;
  std::int64_t lastUsed = 0;
  float scale = 1;  // the text scale it was laid out at, after shrinking to fit
  std::vector<LaidGlyph> glyphs;
};

// While laying out: one glyph with what placing it needs.
struct Pending {
  char32_t codepoint;
  float x;
  float advance;
  float fontAscent;
  Glyph glyph;
  std::uint32_t run;
};

struct Line {
  std::size_t first, end;
  float ascent, skip;
};

// Next code point of UTF-8 text; malformed bytes read as U+FFFD and move on by one.
char32_t NextCodepoint(const std::string& s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k <= extra; ++k) {
    const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((cc >> 6) != 2) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 1099511628211ull; }
std::uint64_t MixFloat(std::uint64_t h, float f) { return Mix(h, static_cast<std::uint64_t>(std::lround(f * 64))); }

}  // namespace

struct UiPainter::Impl {
  GLuint program = 0;
  GLint uScreen = -1, uTex = -1;
  GLuint vao = 0;
  gl::StreamBuffer buffer;
  GlyphAtlas atlas;
  std::vector<UiVertex> vertices;
  std::vector<UiDraw> draws;
  std::unordered_map<const Text*, TextLayout> layouts;
  std::vector<Pending> pending;
  std::vector<Line> lines;
  std::int64_t frame = 0;

  void Emit(GLuint texture, const UiVertex* v, std::size_t count) {
    if (!draws.empty() && draws.back().texture == texture &&
        draws.back().first + draws.back().count == static_cast<GLint>(vertices.size())) {
      draws.back().count += static_cast<GLsizei>(count);
    } else {
      draws.push_back({texture, static_cast<GLint>(vertices.size()), static_cast<GLsizei>(count)});
    }
    vertices.insert(vertices.end(), v, v + count);
  }
  void DrawImage(const Image& image, const RectTransform& rect, TextureCache& textures, Log& log);
  void DrawText(const Text& text, const RectTransform& rect, float textScale);
  // Lays `text` out at its sizes times `sizeScale`; returns the extent of its ink
  // (widest line, height of the lines) in raster pixels.
  glm::vec2 Layout(const Text& text, float boxW, float boxH, float rasterScale, float sizeScale, TextLayout& out);
  // Lays out at `textScale`, shrinking until the text fits its box; returns the scale used.
  float LayoutToFit(const Text& text, float boxW, float boxH, float rasterScale, float textScale, TextLayout& out);
};

void UiPainter::Impl::DrawImage(const Image& image, const RectTransform& rect, TextureCache& textures, Log& log) {
  const glm::vec4 color = image.DrawColor();
  if (color.a <= 0.001f) return;
  const auto& c = rect.ScreenCorners();  // bottom-left, top-left, top-right, bottom-right
  glm::vec2 origin = c[0], axisS = c[3] - c[0], axisT = c[1] - c[0];
  float w = glm::length(axisS), h = glm::length(axisT);
  if (w < 0.5f || h < 0.5f) return;
  if (image.preserveAspect && !image.sprite.empty()) {
    // Our sprites are square: fit a square in the middle of the rect.
    if (w > h) {
      origin += axisS * (0.5f - h / w * 0.5f);
      axisS *= h / w;
      w = h;
    } else {
      origin += axisT * (0.5f - w / h * 0.5f);
      axisT *= w / h;
      h = w;
    }
  }
  const GLuint texture = image.sprite.empty() ? textures.White() : textures.Get(image.sprite, &log);
  const float radius = std::min(std::max(image.cornerRadius, 0.0f) * rect.ScreenScale(), std::min(w, h) * 0.5f);
  const glm::vec4 shape{w * 0.5f, h * 0.5f, radius, 0};
  auto vertex = [&](float s, float t) {
    return UiVertex{origin + axisS * s + axisT * t, {s, 1 - t}, color, {(s - 0.5f) * w, (t - 0.5f) * h}, shape};
  };
  float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (image.type == ImageType::Filled) {
    if (fill <= 0) return;
    if (image.fillMethod == FillMethod::Horizontal) {
      if (image.fillOrigin == 1) s0 = 1 - fill;
      else s1 = fill;
    } else if (image.fillMethod == FillMethod::Vertical) {
      if (image.fillOrigin == 1) t0 = 1 - fill;
      else t1 = fill;
    } else if (fill < 1) {
      // Radial: a fan from the centre, sampled at every 45 degrees so that each
      // piece stays on one side of the square and the corners come out exact.
      static constexpr glm::vec2 kStart[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
      const glm::vec2 d0 = kStart[std::clamp(image.fillOrigin, 0, 3)];
      const float a0 = std::atan2(d0.y, d0.x);
      const float dir = image.fillClockwise ? -1.0f : 1.0f;
      const float sweep = fill * 2 * kPi;
      auto edge = [&](float a) {
        const glm::vec2 d{std::cos(a), std::sin(a)};
        const glm::vec2 q = glm::vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
        return vertex(q.x, q.y);
      };
      const UiVertex centre = vertex(0.5f, 0.5f);
      UiVertex prev = edge(a0);
      for (float done = 0; done < sweep - 1e-5f;) {
        const float step = std::min(kPi / 4, sweep - done);
        done += step;
        const UiVertex next = edge(a0 + dir * done);
        const UiVertex tri[3] = {centre, prev, next};
        Emit(texture, tri, 3);
        prev = next;
      }
      return;
    }
  }
  const UiVertex a = vertex(s0, t0), b = vertex(s0, t1), cc = vertex(s1, t1), d = vertex(s1, t0);
  const UiVertex quad[6] = {a, b, cc, a, cc, d};
  Emit(texture, quad, 6);
}

glm::vec2 UiPainter::Impl::Layout(const Text& text, float boxW, float boxH, float rasterScale, float sizeScale,
                                  TextLayout& out) {
  const auto& runs = text.Runs();
  pending.clear();
  lines.clear();
  float penX = 0;
  std::size_t lineStart = 0, breakAt = 0;
  float breakX = 0;
  Line line{0, 0, 0, 0};
  auto lineMetrics = [&](const FontMetrics& m) {
    line.ascent = std::max(line.ascent, m.ascent);
    line.skip = std::max(line.skip, m.lineSkip);
  };
  auto endLine = [&](std::size_t at, const FontMetrics& fallback) {
    line.first = lineStart;
    line.end = at;
    if (line.skip <= 0) lineMetrics(fallback);
    lines.push_back(line);
    line = {0, 0, 0, 0};
    // Glyphs carried to the new line keep their metrics there.
    for (std::size_t i = at; i < pending.size(); ++i) {
      line.ascent = std::max(line.ascent, pending[i].fontAscent);
    }
    lineStart = at;
    breakAt = at;
  };
  FontMetrics lastMetrics;
  for (std::uint32_t r = 0; r < runs.size(); ++r) {
    const TextRun& run = runs[r];
    const bool bold = text.RunBold(run), italic = text.RunItalic(run);
    const int px = std::max(1, static_cast<int>(std::lround(text.RunSize(run) * sizeScale * rasterScale)));
    const FontMetrics& metrics = atlas.Metrics(bold, italic, px);
    lastMetrics = metrics;
    char32_t previous = 0;
    for (std::size_t i = 0; i < run.text.size();) {
      char32_t cp = NextCodepoint(run.text, i);
      if (cp == U'\r') continue;
      if (cp == U'\n') {
        if (line.skip <= 0) lineMetrics(metrics);
        endLine(pending.size(), metrics);
        penX = 0;
        previous = 0;
        continue;
      }
      if (cp == U'\t') cp = U' ';
      lineMetrics(metrics);
      const float x = penX + atlas.Kerning(bold, italic, px, previous, cp);
      const Glyph& g = atlas.Get(bold, italic, px, cp);
      pending.push_back({cp, x, g.advance, metrics.ascent, g, r});
      penX = x + g.advance;
      previous = cp;
      if (cp == U' ') {
        breakAt = pending.size();
        breakX = penX;
      } else if (text.wrapping && penX > boxW && pending.size() - 1 > lineStart) {
        // Wrap at the last space on this line, or inside a word too long for a line.
        std::size_t at = breakAt > lineStart ? breakAt : pending.size() - 1;
        const float shift = breakAt > lineStart ? breakX : pending[at].x;
        endLine(at, metrics);
        for (std::size_t k = at; k < pending.size(); ++k) pending[k].x -= shift;
        penX -= shift;
        lineMetrics(metrics);
      }
    }
  }
  if (pending.size() > lineStart || lines.empty()) {
    if (line.skip <= 0) lineMetrics(lastMetrics);
    endLine(pending.size(), lastMetrics);
  }

  float total = 0;
  for (const Line& l : lines) total += l.skip * text.lineSpacing;
  // The last line needs only its ink, not the gap to a next line.
  if (!lines.empty()) total -= lines.back().skip * (text.lineSpacing - 1);
  const int column = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
  float top = row == 0 ? 0 : row == 1 ? (boxH - total) * 0.5f : boxH - total;
  out.glyphs.clear();
  float widest = 0;
  for (const Line& l : lines) {
    float width = 0;
    for (std::size_t i = l.first; i < l.end; ++i)
      if (pending[i].codepoint != U' ') width = std::max(width, pending[i].x + pending[i].advance);
    widest = std::max(widest, width);
    const float left = column == 0 ? 0 : column == 1 ? (boxW - width) * 0.5f : boxW - width;
    const float baseline = top + l.ascent;
    for (std::size_t i = l.first; i < l.end; ++i) {
      const Pending& p = pending[i];
      if (p.glyph.size.x <= 0) continue;
      out.glyphs.push_back({{left + p.x + p.glyph.offset.x, baseline - p.fontAscent + p.glyph.offset.y},
                            p.glyph.size, p.glyph.uv0, p.glyph.uv1, p.run});
    }
    top += l.skip * text.lineSpacing;
  }
  return {widest, total};
}

float UiPainter::Impl::LayoutToFit(const Text& text, float boxW, float boxH, float rasterScale, float textScale,
                                   TextLayout& out) {
  // A box too small to hold a letter is a marker or an unsized label: it keeps its size.
  const bool sized = boxW >= 4 && boxH >= 4;
  float scale = textScale;
  for (int attempt = 0; attempt < 4; ++attempt) {
    const glm::vec2 ink = Layout(text, boxW, boxH, rasterScale, scale, out);
    if (!sized || (ink.x <= boxW + 0.5f && ink.y <= boxH + 0.5f)) break;
    // Wrapped text grows in height as it shrinks in width, so take the root of
    // the area's overflow there, and a small margin for glyph rounding.
    const float fit = std::min(boxW / std::max(ink.x, 1.0f), boxH / std::max(ink.y, 1.0f));
    const float step = text.wrapping && ink.y > boxH + 0.5f ? std::sqrt(std::min(fit, 1.0f)) : fit;
    const float next = std::max(scale * std::min(step, 0.97f), textScale * 0.25f);
    if (next >= scale) break;
    scale = next;
  }
  return scale;
}

void UiPainter::Impl::DrawText(const Text& text, const RectTransform& rect, float textScale) {
  if (text.color.a <= 0.001f || text.text.empty()) return;
  // Glyphs are rasterised at the canvas's scale; an element's own scale (a pulse
  // tween) stretches them instead of making a new font size every frame.
  float canvasScale = 1;
  for (const Object* o = &rect.GetObject(); o; o = o->Parent())
    if (const auto* canvas = o->GetComponent<Canvas>()) {
      canvasScale = canvas->ScaleFactor();
      break;
    }
  canvasScale = std::max(canvasScale, 0.05f);
  const Rect& local = rect.LocalRect();
  const float boxW = local.Size().x * canvasScale, boxH = local.Size().y * canvasScale;

  std::uint64_t key = 1469598103934665603ull;
  for (const TextRun& run : text.Runs()) {
    for (char ch : run.text) key = Mix(key, static_cast<unsigned char>(ch));
    key = Mix(key, (text.RunBold(run) ? 1u : 0u) | (text.RunItalic(run) ? 2u : 0u));
    key = MixFloat(key, text.RunSize(run));
  }
  key = MixFloat(MixFloat(MixFloat(key, boxW), boxH), canvasScale);
  key = MixFloat(Mix(Mix(key, static_cast<std::uint64_t>(text.alignment)), text.wrapping ? 1 : 0), text.lineSpacing);
  key = MixFloat(key, textScale * 64);

  TextLayout& layout = layouts[&text];
  layout.lastUsed = frame;
  if (layout.key != key || layout.generation != atlas.Generation()) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      const unsigned generation = atlas.Generation();
      layout.scale = LayoutToFit(text, boxW, boxH, canvasScale, textScale, layout);
      if (atlas.Generation() == generation) break;  // the atlas started over mid-way: lay out again
    }
    layout.key = key;
    layout.generation = atlas.Generation();
  }

  const auto& c = rect.ScreenCorners();
  const glm::vec2 topLeft = c[1];
  const glm::vec2 ex = boxW > 0 ? (c[2] - c[1]) / boxW : glm::vec2(rect.ScreenScale() / canvasScale, 0);
  const glm::vec2 ey = boxH > 0 ? (c[0] - c[1]) / boxH : glm::vec2(0, -rect.ScreenScale() / canvasScale);
  const auto& runs = text.Runs();
  const glm::vec4 shape{0, 0, 0, 1};
  auto emitGlyphs = [&](glm::vec2 shift, const glm::vec4* shadow) {
    for (const LaidGlyph& g : layout.glyphs) {
      glm::vec4 color = text.RunColor(runs[std::min<std::size_t>(g.run, runs.size() - 1)]);
      if (shadow) color = {shadow->r, shadow->g, shadow->b, shadow->a * color.a};
      const glm::vec2 p0 = topLeft + shift + ex * g.position.x + ey * g.position.y;
      const glm::vec2 px = ex * g.size.x, py = ey * g.size.y;
      const UiVertex tl{p0, g.uv0, color, {}, shape}, tr{p0 + px, {g.uv1.x, g.uv0.y}, color, {}, shape};
      const UiVertex br{p0 + px + py, g.uv1, color, {}, shape}, bl{p0 + py, {g.uv0.x, g.uv1.y}, color, {}, shape};
      const UiVertex quad[6] = {bl, tl, tr, bl, tr, br};
      Emit(atlas.Texture(), quad, 6);
    }
  };
  const float em = text.fontSize * layout.scale * rect.ScreenScale();
  if (text.outline > 0) {
    // Eight copies around the letters make a rim that reads on any ground.
    const float r = std::max(1.0f, text.outline * layout.scale * rect.ScreenScale());
    static constexpr glm::vec2 kAround[8] = {{1, 0}, {0.7071f, 0.7071f}, {0, 1}, {-0.7071f, 0.7071f},
                                             {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
    for (const glm::vec2& d : kAround) emitGlyphs(d * r, &text.outlineColor);
  } else if (glm::dot(glm::vec3(text.color), glm::vec3(0.3f, 0.59f, 0.11f)) > 0.55f) {
    // Light text gets a soft dark drop shadow: the game's labels sit on a bright
    // sky and sunny grass, where light letters alone wash out.
    const glm::vec4 shadow{0.10f, 0.07f, 0.03f, 0.5f};
    const float d = std::max(1.0f, em * 0.05f);
    emitGlyphs({d * 0.6f, -d}, &shadow);
  }
  emitGlyphs({0, 0}, nullptr);
}

UiPainter::UiPainter() : impl_(std::make_unique<Impl>()) {}
UiPainter::~UiPainter() { Shutdown(); }

void UiPainter::SetFonts(const std::string& regular, const std::string& bold) {
  impl_->atlas.SetFonts(regular, bold);
  impl_->layouts.clear();
}

bool UiPainter::Init(std::string& error) {
  Impl& m = *impl_;
  m.program = gl::MakeProgram("ui", shaders::kUiVertex, shaders::kUiFragment, error);
  if (!m.program || !m.atlas.Init(error)) return false;
  m.uScreen = glGetUniformLocation(m.program, "uScreen");
  m.uTex = glGetUniformLocation(m.program, "uTex");
  m.buffer.Create(GL_ARRAY_BUFFER);
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.buffer.Id());
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, local)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, shape)));
  glBindVertexArray(0);
  return true;
}

void UiPainter::Shutdown() {
  Impl& m = *impl_;
  m.atlas.Shutdown();
  m.buffer.Destroy();
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.program) glDeleteProgram(m.program);
  m.vao = m.program = 0;
  m.layouts.clear();
}

void UiPainter::Draw(World& world, int width, int height, TextureCache& textures, RenderStats& stats) {
  Impl& m = *impl_;
  const UiSystem* ui = world.GetService<UiSystem>();
  if (!ui || !m.program) return;
  ++m.frame;
  m.vertices.clear();
  m.draws.clear();
  for (const UiDrawItem& item : ui->DrawList()) {
    if (!item.rect) continue;
    if (item.image) m.DrawImage(*item.image, *item.rect, textures, world.log);
    else if (item.text) m.DrawText(*item.text, *item.rect, ui->TextScale());
  }
  // Forget the layouts of labels gone for a while.
  if (m.frame % 120 == 0)
    std::erase_if(m.layouts, [&](const auto& entry) { return m.frame - entry.second.lastUsed > 120; });
  if (m.draws.empty()) return;

  m.buffer.Upload(m.vertices.data(), m.vertices.size() * sizeof(UiVertex));
  glUseProgram(m.program);
  glUniform2f(m.uScreen, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(m.uTex, 0);
  glBindVertexArray(m.vao);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  for (const UiDraw& d : m.draws) {
    glBindTexture(GL_TEXTURE_2D, d.texture);
    glDrawArrays(GL_TRIANGLES, d.first, d.count);
    ++stats.drawCalls;
    stats.triangles += d.count / 3;
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace jp
