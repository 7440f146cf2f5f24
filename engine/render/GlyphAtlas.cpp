// The glyph atlas: shelf packing into one R8 texture; when it is full it starts
// over (rare: the game uses a handful of sizes), and layouts notice by generation.
#include "engine/render/GlyphAtlas.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace jp {

// Rasterises each glyph on first request and packs its coverage into shelves, left to right and
// then downwards. Get looks in the cache, and on a miss takes the face from FontFor, renders,
// trims, uploads and stores the glyph's rectangle. Reset forgets the rectangles and raises the
// generation, which tells layouts that their texture coordinates are stale. Until Init has made
// the texture, Get returns blanks. Destruction runs Shutdown, so the GL context must still be
// current if the texture exists.
GlyphAtlas::~GlyphAtlas() { Shutdown(); }

void GlyphAtlas::SetFonts(const std::string& regular, const std::string& bold) {
  regularPath_ = regular;
  boldPath_ = bold;
  // Glyph keys hold style and size but no font path, so glyphs of the old faces would still be
  // found without this. Before Init there is no texture and Get caches nothing, so there is
  // nothing to drop.
  if (texture_) Reset();
  for (auto& [key, f] : fonts_)
    if (f.font) TTF_CloseFont(f.font);
  fonts_.clear();
}

bool GlyphAtlas::Init(std::string& error) {
  if (!TTF_WasInit()) {
    if (TTF_Init() != 0) {
      error = std::string("text: SDL2_ttf does not start: ") + TTF_GetError();
      return false;
    }
    // Remembers that this atlas started SDL_ttf, so Shutdown does not stop it for someone else who
    // did.
    ttfStarted_ = true;
  }
  // Opens the regular face just to test the path. A missing bold face is no error here, since
  // FontFor falls back to the regular one.
  if (TTF_Font* probe = TTF_OpenFont(regularPath_.c_str(), 16)) {
    TTF_CloseFont(probe);
  } else {
    error = "text: the font " + regularPath_ + " does not open (" + TTF_GetError() +
            "); install fonts-dejavu-core or pass other fonts to Renderer::SetFonts";
    return false;
  }
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  std::vector<std::uint8_t> zero(static_cast<std::size_t>(kSize * kSize), 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

void GlyphAtlas::Shutdown() {
  // Fonts must be closed before TTF_Quit below.
  for (auto& [key, f] : fonts_)
    if (f.font) TTF_CloseFont(f.font);
  fonts_.clear();
  glyphs_.clear();
  if (texture_) glDeleteTextures(1, &texture_);
  texture_ = 0;
  if (ttfStarted_) TTF_Quit();
  ttfStarted_ = false;
}

void GlyphAtlas::Reset() {
  glyphs_.clear();
  shelfX_ = shelfY_ = 1;
  shelfHeight_ = 0;
  ++generation_;
}

GlyphAtlas::Font& GlyphAtlas::FontFor(bool bold, bool italic, int pixels) {
  // Clamping before the key is built makes sizes 160 and 200 share one open font.
  pixels = std::clamp(pixels, 6, 160);
  // The lookup creates an empty entry on first use. If no file opens, the font stays null and the
  // next call tries again.
  Font& f = fonts_[FontKey(bold, italic, pixels)];
  if (!f.font) {
    f.font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixels);
    if (!f.font && bold) f.font = TTF_OpenFont(regularPath_.c_str(), pixels);  // no bold face: plain beats nothing
    if (f.font) {
      if (italic) TTF_SetFontStyle(f.font, TTF_STYLE_ITALIC);
      TTF_SetFontHinting(f.font, TTF_HINTING_LIGHT);
      f.metrics = {static_cast<float>(TTF_FontAscent(f.font)), static_cast<float>(TTF_FontLineSkip(f.font))};
    }
  }
  return f;
}

const FontMetrics& GlyphAtlas::Metrics(bool bold, bool italic, int pixels) {
  Font& f = FontFor(bold, italic, pixels);
  return f.font ? f.metrics : noMetrics_;
}

float GlyphAtlas::Kerning(bool bold, bool italic, int pixels, char32_t previous, char32_t codepoint) {
  Font& f = FontFor(bold, italic, pixels);
  // A `previous` of 0 means there is no glyph to the left to kern against.
  if (!f.font || !previous) return 0;
  return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f.font, previous, codepoint));
}

// The reference stays valid until the atlas resets, which a later call may cause; copy the glyph
// to keep it longer.
const Glyph& GlyphAtlas::Get(bool bold, bool italic, int pixels, char32_t codepoint) {
  pixels = std::clamp(pixels, 6, 160);
  // Code points fit in 21 bits, so the font key sits above them: 'A' at 16 pixels, regular, gives
  // (64 << 21) | 65.
  const std::uint64_t key = (FontKey(bold, italic, pixels) << 21) | (codepoint & 0x1FFFFF);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Font& f = FontFor(bold, italic, pixels);
  if (!f.font || !texture_) return blank_;
  // The key was built from the requested code point, so the question mark is cached under the
  // missing character and this test is not repeated for it.
  if (!TTF_GlyphIsProvided32(f.font, codepoint)) codepoint = U'?';
  Glyph g;
  int minx, maxx, miny, maxy, advance = 0;
  if (TTF_GlyphMetrics32(f.font, codepoint, &minx, &maxx, &miny, &maxy, &advance) == 0)
    g.advance = static_cast<float>(advance);
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(f.font, codepoint, SDL_Color{255, 255, 255, 255});
  // RGBA32 fixes the byte order, so alpha is byte 3 of each pixel on any platform.
  SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (rendered) SDL_FreeSurface(rendered);
  if (surface) {
    // Trim to the inked box so the atlas holds no empty margins.
    const auto* px = static_cast<const std::uint8_t*>(surface->pixels);
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x)
        if (px[y * surface->pitch + x * 4 + 3]) {
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
    // Without ink x1 is still -1, so a space takes no room in the atlas but keeps its advance.
    if (x1 >= x0) {
      const int w = x1 - x0 + 1, h = y1 - y0 + 1;
      // With the shelf at x 1000, a glyph 30 wide needs 1031 > 1024, so it opens a new shelf below
      // the tallest glyph of this one.
      if (shelfX_ + w + 1 > kSize) {
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
      }
      if (shelfY_ + h + 1 > kSize) {
        // Full: start over. Glyphs asked for after this land in the fresh atlas.
        SDL_FreeSurface(surface);
        Reset();
        // The retry starts from an empty atlas at (1, 1), where a glyph of up to 1022 pixels a
        // side fits, so it does not recurse again.
        return Get(bold, italic, pixels, codepoint);
      }
      std::vector<std::uint8_t> coverage(static_cast<std::size_t>(w * h));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          coverage[static_cast<std::size_t>(y * w + x)] = px[(y0 + y) * surface->pitch + (x0 + x) * 4 + 3];
      glBindTexture(GL_TEXTURE_2D, texture_);
      // Rows are packed tightly. With the default alignment of 4, a glyph 5 wide would be read as
      // 8 bytes per row and come out skewed.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, w, h, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      const float inv = 1.0f / static_cast<float>(kSize);
      g.uv0 = glm::vec2(static_cast<float>(shelfX_), static_cast<float>(shelfY_)) * inv;
      g.uv1 = glm::vec2(static_cast<float>(shelfX_ + w), static_cast<float>(shelfY_ + h)) * inv;
      // The trimmed margin becomes the offset, so the smaller quad still lands where the full
      // bitmap would have put the ink.
      g.offset = {static_cast<float>(x0), static_cast<float>(y0)};
      g.size = {static_cast<float>(w), static_cast<float>(h)};
      shelfX_ += w + 1;
      shelfHeight_ = std::max(shelfHeight_, h);
    }
    SDL_FreeSurface(surface);
  }
  return glyphs_[key] = g;
}

}  // namespace jp
