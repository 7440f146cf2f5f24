// Link checks and opening.
#include "engine/device/UrlOpener.h"

#include <array>
#include <cctype>

#include "engine/core/Log.h"

namespace jp {
namespace {

constexpr std::array<std::string_view, 3> kSchemes = {"http", "https", "market"};

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The link as it may appear in a log line: control characters would garble the terminal.
std::string Printable(std::string_view url) {
  std::string out;
  for (const char c : url.substr(0, 200)) {
    const auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7f) ? '?' : c;
  }
  if (url.size() > 200) out += "...";
  return out;
}

}  // namespace

std::string UrlRefusal(std::string_view url) {
  if (url.empty()) return "the link is empty";
  if (url.size() > UrlOpener::kMaxLength) return "the link is longer than 2048 characters";
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    // Spaces and control characters have no place in a link; a handler could
    // split on them and see an option or a second argument.
    if (u <= 0x20 || u == 0x7f) return "the link holds a space or a control character";
  }
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return "the link has no scheme";
  const std::string_view scheme = url.substr(0, colon);
  bool known = false;
  for (const std::string_view s : kSchemes) known |= SameNoCase(scheme, s);
  if (!known) return "only http, https and market links are opened";
  const std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return "the link lacks \"//\" after its scheme";
  const std::size_t end = rest.find_first_of("/?#", 2);
  if ((end == std::string_view::npos ? rest.size() : end) <= 2) return "the link names no host";
  return {};
}

bool UrlOpener::Open(std::string_view url) {
  const std::string refusal = UrlRefusal(url);
  if (!refusal.empty()) {
    log_.Warning("link: not opening \"" + Printable(url) + "\": " + refusal);
    return false;
  }
  const std::string text(url);
  if (!backend_) {
    opened_.push_back(text);
    return true;
  }
  std::string error;
  if (!backend_->OpenUrl(text, error)) {
    log_.Warning("link: could not open \"" + text + "\": " + error);
    return false;
  }
  return true;
}

}  // namespace jp
