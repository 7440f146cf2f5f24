// Scene-file registration of the UI component types: "Canvas", "RectTransform",
// "Image", "Text", "Button", "Toggle", "Slider", "EventTrigger", "Joystick",
// with their fields and the operations scene events may call.
#pragma once

namespace jp {

class ComponentRegistry;

void RegisterUiTypes(ComponentRegistry& registry);

}  // namespace jp
