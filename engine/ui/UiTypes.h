// Scene-file registration of the UI component types: "Canvas", "RectTransform",
// "Image", "Text", "Button", "Toggle", "Slider", "EventTrigger", "Joystick",
// with their fields and the operations scene events may call.
#pragma once

namespace jp {

class ComponentRegistry;
class TextureNames;

// An image's "sprite" must be a name of `sprites` (the texture library) or
// empty, or the scene does not load; `sprites` must outlive the registry's use.
void RegisterUiTypes(ComponentRegistry& registry, const TextureNames& sprites);

}  // namespace jp
