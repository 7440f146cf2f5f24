// A text label: plain or rich text drawn inside its rect.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FloatTarget.h"
#include "engine/ui/RichText.h"

namespace jp {

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text final : public Component, public FloatTarget {
 public:
  std::string text;                 // UTF-8; rich-text tags when richText is on
  float fontSize = 36;              // reference units (pixels at the reference resolution)
  glm::vec4 color{1, 1, 1, 1};      // rgba in 0..1
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool wrapping = true;             // wrap at the rect's width; off: one line per '\n', may overflow
  bool bold = false;
  bool italic = false;
  bool richText = true;
  float lineSpacing = 1;            // multiple of the font's line height
  bool raycastTarget = false;       // labels let presses through to the widget under them
  // A rim around every letter, in reference units (0: none), for labels drawn
  // straight over the world; light labels without one get a soft drop shadow.
  float outline = 0;
  glm::vec4 outlineColor{0.10f, 0.07f, 0.03f, 1};

  // A new text lays its element out anew (the same text changes nothing).
  void SetText(const std::string& value);
  void SetColor(glm::vec4 c) { color = c; }
  void SetAlpha(float a) { color.a = a; }

  // The styled runs of `text` (one run when richText is off). Parsed again only
  // after text or richText changed, so fades and colour changes never re-parse;
  // the reference stays valid until the next call.
  const std::vector<TextRun>& Runs() const;
  // A run's style with this label's filled in: a tag colour keeps the label's
  // alpha (so fades fade tagged words too); size 0 is the label's font size.
  glm::vec4 RunColor(const TextRun& run) const {
    return run.hasColor ? glm::vec4(run.color.r, run.color.g, run.color.b, run.color.a * color.a) : color;
  }
  float RunSize(const TextRun& run) const { return run.size > 0 ? run.size : fontSize; }
  bool RunBold(const TextRun& run) const { return bold || run.bold; }
  bool RunItalic(const TextRun& run) const { return italic || run.italic; }

  void OnPrepare() override;    // room for a line of text, so that a new one set in play allocates nothing
  void OnSwitchOn() override;   // joins the draw list
  void OnSwitchOff() override;  // leaves it

  // FloatTarget: "alpha", "color.r", "color.g", "color.b", "color.a", "fontSize".
  bool GetFloat(std::string_view property, float& out) const override;
  bool SetFloat(std::string_view property, float value) override;

 private:
  mutable std::vector<TextRun> runs_;
  mutable std::string parsedText_;
  mutable bool parsedRich_ = false;
  mutable bool parsed_ = false;
};

}  // namespace jp
