// The renderer service: owned by the app, drawn in the Render phase. It draws the
// active camera's view of the world (sky, terrain, meshes batched by mesh and
// material, water, lines, effects, shadows, fog) and then the UI on top, and can
// write the last frame to a PNG.
//
// Contract: call Init with a current GLES 3 context (SDL made it); the context
// must stay current on this thread and outlive Shutdown (or the destructor).
// A steady frame allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace jp {

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int instances = 0;  // mesh parts drawn (each batch draws many)
};

class TextureLibrary;

class Renderer : public System {
 public:
  // Draws the textures of `textures`, which must outlive the renderer.
  explicit Renderer(const TextureLibrary& textures);
  ~Renderer() override;

  // Creates GL resources for a window of width x height pixels. False with a
  // message when the context lacks what we need.
  bool Init(int width, int height, std::string* error = nullptr);
  bool IsReady() const;
  void Shutdown();
  // Keep the size equal to the ScreenSize service's: cameras measure their
  // aspect and screen points over that.
  void Resize(int width, int height);
  int Width() const;
  int Height() const;
  // GL_RENDERER of the context given to Init ("" before Init).
  const std::string& GraphicsDeviceName() const;

  // The framebuffer the finished frame is copied to (0 = the window's). It must
  // be single-sampled: multisampling happens in our own view (quality presets).
  void SetPresentTarget(unsigned framebuffer);
  // Whether each finished frame is kept for ReadPixels and SaveScreenshot (the
  // default). Off, frames are drawn straight into the present target, which
  // saves a full-screen copy a frame (and on a software renderer a good part of
  // the first frame), and ReadPixels has nothing to read. Takes effect next frame.
  void KeepFrames(bool keep);
  // Fonts for UI text; by default DejaVu Sans from fonts-dejavu-core.
  void SetFonts(const std::string& regularPath, const std::string& boldPath);

  // System: draws one frame of the world.
  void Render(World& world) override;
  void DrawFrame(World& world);

  // The last finished frame (3D view and UI), rows bottom to top, RGBA.
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
  // Writes the last finished frame as a PNG; false with a message on failure.
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr) const;

  const RenderStats& Stats() const;  // of the last frame

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace jp
