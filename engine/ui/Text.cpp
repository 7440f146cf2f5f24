// Text labels: cached rich-text runs and tweenable properties.
#include "engine/ui/Text.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace jp {

void Text::SetText(const std::string& value) {
  if (text == value) return;
  text = value;
  if (RectTransform* rect = GetObject().GetComponent<RectTransform>()) rect->MarkDirty();
}

void Text::OnPrepare() {
  constexpr std::size_t kLine = 96;  // a prompt's line; longer texts grow once
  text.reserve(kLine);
}

void Text::OnSwitchOn() { UiDrawListChanged(GetWorld()); }
void Text::OnSwitchOff() { UiDrawListChanged(GetWorld()); }

const std::vector<TextRun>& Text::Runs() const {
  // Comparing costs a pass over the text but never allocates.
  if (parsed_ && parsedRich_ == richText && parsedText_ == text) return runs_;
  parsed_ = true;
  parsedRich_ = richText;
  parsedText_ = text;
  if (richText) {
    runs_ = ParseRichText(text);
  } else {
    runs_.clear();
    if (!text.empty()) runs_.push_back({text});
  }
  return runs_;
}

bool Text::GetFloat(std::string_view property, float& out) const {
  if (property == "fontSize") {
    out = fontSize;
    return true;
  }
  return GetColorFloat(color, property, out);
}

bool Text::SetFloat(std::string_view property, float value) {
  if (property == "fontSize") {
    fontSize = value < 0 ? 0 : value;
    return true;
  }
  return SetColorFloat(color, property, value);
}

}  // namespace jp
