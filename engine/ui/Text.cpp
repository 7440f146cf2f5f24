// Text labels: cached rich-text runs and tweenable properties.
#include "engine/ui/Text.h"

namespace jp {
namespace {

float* Channel(glm::vec4& c, std::string_view property) {
  if (property == "alpha" || property == "color.a") return &c.a;
  if (property == "color.r") return &c.r;
  if (property == "color.g") return &c.g;
  if (property == "color.b") return &c.b;
  return nullptr;
}

}  // namespace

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
  glm::vec4 c = color;
  if (float* ch = Channel(c, property)) {
    out = *ch;
    return true;
  }
  return false;
}

bool Text::SetFloat(std::string_view property, float value) {
  if (property == "fontSize") {
    fontSize = value < 0 ? 0 : value;
    return true;
  }
  if (float* ch = Channel(color, property)) {
    *ch = value;
    return true;
  }
  return false;
}

}  // namespace jp
