// Renderer (first cut: no drawing yet).
#include "engine/render/Renderer.h"

namespace jp {

struct Renderer::Impl {
  int width = 0, height = 0;
  std::string device;
  RenderStats stats;
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;
bool Renderer::Init(int width, int height, std::string*) {
  impl_->width = width;
  impl_->height = height;
  return true;
}
bool Renderer::IsReady() const { return false; }
void Renderer::Shutdown() {}
void Renderer::Resize(int width, int height) {
  impl_->width = width;
  impl_->height = height;
}
int Renderer::Width() const { return impl_->width; }
int Renderer::Height() const { return impl_->height; }
const std::string& Renderer::GraphicsDeviceName() const { return impl_->device; }
void Renderer::SetPresentTarget(unsigned) {}
void Renderer::SetFonts(const std::string&, const std::string&) {}
void Renderer::Render(World& world) { DrawFrame(world); }
void Renderer::DrawFrame(World&) {}
bool Renderer::ReadPixels(std::vector<std::uint8_t>&, int&, int&) const { return false; }
bool Renderer::SaveScreenshot(const std::string&, std::string*) const { return false; }
const RenderStats& Renderer::Stats() const { return impl_->stats; }

}  // namespace jp
