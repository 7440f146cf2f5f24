// Rich-text markup: <b>, <i>, <color=#RRGGBB[AA] or a name>, <size=n>, each
// closed by its </tag>. A tag that is unknown, malformed or closes nothing is
// shown as text; tags left open run to the end of the string.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace jp {

// A stretch of text in one style. The style is what tags set; the label's own
// style fills in the rest (see Text::RunColor and friends).
struct TextRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  bool hasColor = false;        // a <color> tag is in force
  glm::vec4 color{1, 1, 1, 1};  // rgba in 0..1, when hasColor
  float size = 0;               // from <size=n>; 0: the label's font size

  bool operator==(const TextRun&) const = default;
};

// Splits `markup` into runs. Adjacent text in the same style is one run; empty
// runs are dropped.
std::vector<TextRun> ParseRichText(std::string_view markup);
// The text alone, tags removed as ParseRichText removes them.
std::string PlainText(std::string_view markup);
// Colour names understood by <color=...>: black, white, red, green, blue,
// yellow, cyan, magenta, orange, grey/gray, brown, purple. False when unknown.
bool ColorByName(std::string_view name, glm::vec4& out);
// "#RGB", "#RRGGBB" or "#RRGGBBAA". False when malformed.
bool ColorFromHex(std::string_view hex, glm::vec4& out);

}  // namespace jp
