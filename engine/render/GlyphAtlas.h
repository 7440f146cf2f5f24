// Glyphs rasterised with SDL2_ttf into one coverage texture, cached per font
// style, pixel size and code point. Internal to engine/render.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>

struct _TTF_Font;

namespace jp {

class Log;

struct Glyph {
  glm::vec2 uv0{0}, uv1{0};  // atlas corners (uv0 top-left)
  glm::vec2 offset{0};       // of the bitmap's top-left from (pen x, line top of this size), pixels
  glm::vec2 size{0};         // bitmap size in pixels; 0 for blanks
  float advance = 0;         // pixels
};

struct FontMetrics {
  float ascent = 0;    // pixels above the baseline
  float lineSkip = 0;  // pixels from one baseline to the next
};

class GlyphAtlas {
 public:
  static constexpr int kSize = 1024;

  GlyphAtlas() = default;
  GlyphAtlas(const GlyphAtlas&) = delete;
  ~GlyphAtlas();

  void SetFonts(const std::string& regular, const std::string& bold);
  // Creates the texture; false with a message when no font file opens.
  bool Init(std::string& error);
  void Shutdown();

  GLuint Texture() const { return texture_; }
  // Grows on every reset of the atlas (when it filled up); layouts made with an
  // older generation must be made again.
  unsigned Generation() const { return generation_; }

  // `pixels` is clamped to 6..160. Returns null metrics/glyph when the font is missing.
  const FontMetrics& Metrics(bool bold, bool italic, int pixels);
  const Glyph& Get(bool bold, bool italic, int pixels, char32_t codepoint);
  float Kerning(bool bold, bool italic, int pixels, char32_t previous, char32_t codepoint);

 private:
  struct Font {
    _TTF_Font* font = nullptr;
    FontMetrics metrics;
  };
  static std::uint64_t FontKey(bool bold, bool italic, int pixels) {
    return (static_cast<std::uint64_t>(pixels) << 2) | (bold ? 1u : 0u) | (italic ? 2u : 0u);
  }
  Font& FontFor(bool bold, bool italic, int pixels);
  void Reset();

  std::string regularPath_ = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string boldPath_ = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  std::unordered_map<std::uint64_t, Font> fonts_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;  // key: font key << 21 | code point
  GLuint texture_ = 0;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  unsigned generation_ = 0;
  bool ttfStarted_ = false;
  Glyph blank_;
  FontMetrics noMetrics_;
};

}  // namespace jp
