// The rich-text parser: styles per run, and tolerance of tags it does not understand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace jp::test {
namespace {

// A compact picture of the runs: text with its style, e.g. "[b,i,#FF0000,40]word".
std::string Describe(const std::vector<TextRun>& runs) {
  std::string out;
  for (const TextRun& r : runs) {
    std::string style;
    // The comma is added only once style holds something, so the order of the calls below fixes
    // the order inside the brackets: b, i, colour, size.
    auto add = [&](const std::string& s) { style += (style.empty() ? "" : ",") + s; };
    if (r.bold) add("b");
    if (r.italic) add("i");
    if (r.hasColor) {
      char hex[16];
      // Adding 0.5 before the cast rounds to the nearest byte, where truncation alone could turn a
      // channel stored just under 128/255 into 7F. Alpha is reduced to a "~" when below 1, so a
      // row can check that a run is translucent but not by how much.
      std::snprintf(hex, sizeof hex, "#%02X%02X%02X%s", int(r.color.r * 255 + 0.5f), int(r.color.g * 255 + 0.5f),
                    int(r.color.b * 255 + 0.5f), r.color.a < 1 ? "~" : "");
      add(hex);
    }
    // A size of 0 or less leaves no mark, and a fraction would be cut off.
    if (r.size > 0) add(std::to_string(int(r.size)));
    // The "|" closes every run, which makes the splits part of the comparison: "a |[b]bold| word|"
    // is three runs, while no runs at all gives "".
    out += (style.empty() ? "" : "[" + style + "]") + r.text + "|";
  }
  return out;
}

struct RichCase {
  const char* markup;
  const char* runs;
};

TEST(RichTextTest, TagsStyleTheirTextAndAnythingElseStaysVisible) {
  const RichCase cases[] = {
      {"", ""},
      {"plain", "plain|"},
      {"a <b>bold</b> word", "a |[b]bold| word|"},
      {"<i>lean</i>", "[i]lean|"},
      {"<b><i>both</i> b</b>", "[b,i]both|[b] b|"},
      {"<color=#FF8000>warm</color>", "[#FF8000]warm|"},
      {"<color=#F80>short</color>", "[#FF8800]short|"},
      {"<color=#FF000080>see-through</color>", "[#FF0000~]see-through|"},
      {"<color=red>red</color> <color=\"yellow\">sun</color>", "[#FF0000]red| |[#FFFF00]sun|"},
      {"<size=48>big</size> small", "[48]big| small|"},
      {"<size=40px>px</size>", "[40]px|"},
      {"<B>upper</B>", "[b]upper|"},
      // Tolerance: unknown, malformed, stray and unclosed tags.
      {"<u>under</u>", "<u>under</u>|"},
      {"<color=nocolour>x</color>", "<color=nocolour>x</color>|"},
      {"<size=-3>x</size>", "<size=-3>x</size>|"},
      {"<size=>x", "<size=>x|"},
      {"<b=1>x", "<b=1>x|"},
      {"a </b> b", "a </b> b|"},
      {"<b>never closed", "[b]never closed|"},
      {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2|"},
      {"a <<b>x</b>", "a <|[b]x|"},
      {"cut <b", "cut <b|"},
      {"<b></b>", ""},
      // A closer ends the latest tag of its kind, even across others.
      {"<b>1<i>2</b>3</i>4", "[b]1|[b,i]2|[i]3|4|"},
      {"<color=red>r<color=blue>b</color>r</color>", "[#FF0000]r|[#0000FF]b|[#FF0000]r|"},
  };
  for (const RichCase& c : cases) {
    SCOPED_TRACE(c.markup);
    EXPECT_EQ(Describe(ParseRichText(c.markup)), c.runs);
  }
  // Understood tags vanish from the plain text, while the unknown <x> stays, just as it does in
  // the runs.
  EXPECT_EQ(PlainText("<b>Eat</b> the <color=orange>fruit</color> <x>"), "Eat the fruit <x>");
}

TEST(RichTextTest, LabelStyleFillsWhatTagsLeaveOpenAndFadesTaggedWordsToo) {
  Text label;
  label.text = "Cash: <color=#00FF00>100</color>";
  label.color = {1, 1, 1, 0.5f};
  label.fontSize = 30;
  label.bold = true;
  const auto& runs = label.Runs();
  // Fatal on failure, because runs[0] and runs[1] are indexed below.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(label.RunColor(runs[0]), label.color);
  // The tag replaces the label's white, but the label's alpha of 0.5 still applies to the opaque
  // green.
  EXPECT_EQ(label.RunColor(runs[1]), glm::vec4(0, 1, 0, 0.5f));
  EXPECT_EQ(label.RunSize(runs[1]), 30);
  EXPECT_TRUE(label.RunBold(runs[1]));

  label.richText = false;
  // With markup off the tags are ordinary characters, so the two runs become one.
  ASSERT_EQ(label.Runs().size(), 1u);
  EXPECT_EQ(label.Runs()[0].text, label.text);
}

}  // namespace
}  // namespace jp::test
