// Draws the UI service's draw list (images with fills and rounded corners, rich
// text) over the finished 3D view. Internal to engine/render.
#pragma once

#include <GLES3/gl3.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlUtil.h"

namespace jp {

class World;
class TextureCache;
struct RenderStats;

class UiPainter {
 public:
  UiPainter();
  ~UiPainter();
  bool Init(std::string& error);
  void Shutdown();
  void SetFonts(const std::string& regular, const std::string& bold);
  // Draws into the bound framebuffer of width x height pixels.
  void Draw(World& world, int width, int height, TextureCache& textures, RenderStats& stats);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace jp
