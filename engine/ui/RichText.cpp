// The rich-text parser. Anything it does not understand stays visible as
// text: a label with a typo in a tag should show the typo, not lose words.
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>

namespace jp {
namespace {

// Turns markup into styled runs in one left-to-right scan. ParseRichText keeps a list of open
// tags; at each tag it accepts, it emits the pending text in the old style, updates the list and
// recomputes the style from it. ReadTag decides whether a bracketed body is a tag, using the
// colour parsers for colour values, and a refusal leaves the characters in the pending text.
// PlainText joins the runs of the same parse, so both agree on what counts as a tag.
enum class TagKind { Bold, Italic, Color, Size };

struct OpenTag {
  TagKind kind;
  glm::vec4 color{1};
  float size = 0;
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter: std::tolower is undefined for negative values, which UTF-8 bytes become
  // where char is signed.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Strips one matching pair of quotes; a lone or mismatched quote stays, and the value then fails
// to parse.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the tag body (between '<' and '>'). False when it is no tag we know.
bool ReadTag(std::string_view body, bool& closing, OpenTag& tag) {
  closing = !body.empty() && body.front() == '/';
  if (closing) body.remove_prefix(1);
  std::string_view name = body, value;
  const std::size_t eq = body.find('=');
  if (eq != std::string_view::npos) {
    name = body.substr(0, eq);
    value = Unquote(body.substr(eq + 1));
  }
  if (EqualsNoCase(name, "b")) tag.kind = TagKind::Bold;
  else if (EqualsNoCase(name, "i")) tag.kind = TagKind::Italic;
  else if (EqualsNoCase(name, "color")) tag.kind = TagKind::Color;
  else if (EqualsNoCase(name, "size")) tag.kind = TagKind::Size;
  else return false;

  const bool wantsValue = tag.kind == TagKind::Color || tag.kind == TagKind::Size;
  // Closers, bold and italic must carry no '=', so "</color=red>" and "<b=1>" are refused.
  if (closing || !wantsValue) return eq == std::string_view::npos;
  if (eq == std::string_view::npos) return false;
  if (tag.kind == TagKind::Color) return ColorFromHex(value, tag.color) || ColorByName(value, tag.color);
  const char* end = value.data() + value.size();
  auto [ptr, ec] = std::from_chars(value.data(), end, tag.size);
  // from_chars stops at the first character it cannot use, so "40px" leaves exactly "px" to
  // accept.
  if (ec == std::errc() && end - ptr == 2 && ptr[0] == 'p' && ptr[1] == 'x') ptr = end;  // "<size=40px>"
  // Zero is refused because a run's size of 0 means the label's own font size.
  return ec == std::errc() && ptr == end && tag.size > 0;
}

// Replays the open tags from oldest to newest, so the innermost colour or size wins and the outer
// one returns once it closes.
TextRun StyleOf(const std::vector<OpenTag>& open) {
  TextRun style;
  for (const OpenTag& t : open) {
    switch (t.kind) {
      case TagKind::Bold: style.bold = true; break;
      case TagKind::Italic: style.italic = true; break;
      case TagKind::Color: style.hasColor = true; style.color = t.color; break;
      case TagKind::Size: style.size = t.size; break;
    }
  }
  return style;
}

void Append(std::vector<TextRun>& runs, const TextRun& style, std::string_view text) {
  if (text.empty()) return;
  if (!runs.empty()) {
    TextRun& last = runs.back();
    // Merging here keeps "a<b></b>b" a single run "ab". Colours are compared only when a tag set
    // them.
    if (last.bold == style.bold && last.italic == style.italic && last.hasColor == style.hasColor &&
        (!style.hasColor || last.color == style.color) && last.size == style.size) {
      last.text += text;
      return;
    }
  }
  runs.push_back(style);
  runs.back().text = std::string(text);
}

}  // namespace

bool ColorFromHex(std::string_view hex, glm::vec4& out) {
  if (hex.empty() || hex.front() != '#') return false;
  hex.remove_prefix(1);
  const std::size_t n = hex.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  for (char c : hex)
    if (HexDigit(c) < 0) return false;
  const bool shortForm = n <= 4;
  const std::size_t channels = shortForm ? n : n / 2;
  // Alpha starts at 1 and stays there when the string has only three channels.
  glm::vec4 c{1, 1, 1, 1};
  for (std::size_t i = 0; i < channels; ++i) {
    // Multiplying by 17 doubles a short digit: '8' gives 8 * 17 = 136, the same as "88" (8 * 16 +
    // 8).
    const int v = shortForm ? HexDigit(hex[i]) * 17 : HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]);
    c[static_cast<int>(i)] = static_cast<float>(v) / 255.0f;
  }
  out = c;
  return true;
}

bool ColorByName(std::string_view name, glm::vec4& out) {
  struct Named {
    std::string_view name;
    const char* hex;
  };
  static constexpr Named kNames[] = {
      {"black", "#000000"},  {"white", "#FFFFFF"}, {"red", "#FF0000"},     {"green", "#00FF00"},
      {"blue", "#0000FF"},   {"yellow", "#FFFF00"}, {"cyan", "#00FFFF"},   {"magenta", "#FF00FF"},
      {"orange", "#FFA500"}, {"grey", "#808080"},  {"gray", "#808080"},    {"brown", "#A52A2A"},
      {"purple", "#800080"},
  };
  for (const Named& n : kNames)
    if (EqualsNoCase(n.name, name)) return ColorFromHex(n.hex, out);
  return false;
}

std::vector<TextRun> ParseRichText(std::string_view markup) {
  std::vector<TextRun> runs;
  std::vector<OpenTag> open;
  TextRun style;
  std::size_t textStart = 0;
  std::size_t i = 0;
  // Emits the text since the last accepted tag. It must run before style or textStart changes, or
  // that text would get the new style.
  auto flush = [&](std::size_t upTo) {
    Append(runs, style, markup.substr(textStart, upTo - textStart));
  };
  while (i < markup.size()) {
    if (markup[i] != '<') {
      ++i;
      continue;
    }
    const std::size_t close = markup.find('>', i + 1);
    // A '<' inside the body means this one was a plain character ("a <<b>x").
    const std::size_t nextOpen = markup.find('<', i + 1);
    if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
      ++i;
      continue;
    }
    bool closing = false;
    OpenTag tag{TagKind::Bold};
    if (!ReadTag(markup.substr(i + 1, close - i - 1), closing, tag)) {
      // Steps past the '<' alone and leaves textStart where it is, so the refused tag is emitted
      // with the text around it.
      ++i;
      continue;
    }
    if (closing) {
      // Close the latest open tag of that kind; a closer with nothing to close is text.
      std::size_t at = open.size();
      while (at > 0 && open[at - 1].kind != tag.kind) --at;
      if (at == 0) {
        ++i;
        continue;
      }
      flush(i);
      // Removes just the matched entry, so crossed tags work: in "<b><i>x</b>y", y is still
      // italic.
      open.erase(open.begin() + static_cast<std::ptrdiff_t>(at - 1));
    } else {
      flush(i);
      open.push_back(tag);
    }
    style = StyleOf(open);
    i = close + 1;
    textStart = i;
  }
  flush(markup.size());
  return runs;
}

std::string PlainText(std::string_view markup) {
  std::string out;
  for (const TextRun& run : ParseRichText(markup)) out += run.text;
  return out;
}

}  // namespace jp
