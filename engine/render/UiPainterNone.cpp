// The UI painter when the build has no UI module: nothing to draw.
#include "engine/render/UiPainter.h"

namespace jp {

struct UiPainter::Impl {};
UiPainter::UiPainter() = default;
UiPainter::~UiPainter() = default;
bool UiPainter::Init(std::string&) { return true; }
void UiPainter::Shutdown() {}
void UiPainter::SetFonts(const std::string&, const std::string&) {}
void UiPainter::Draw(World&, int, int, TextureCache&, RenderStats&) {}

}  // namespace jp
