// Reading the bot's hint lines.
#include "app/AutoplayHints.h"

#include <charconv>
#include <cmath>

#include "app/InputScript.h"
#include "engine/content/Registry.h"

namespace jp {
namespace {

// Turns the bot's step lines into checked AutoplayStep values and makes them loadable as a
// component field. RegisterAutoplayTypes ties the steps field to AutoplayHints, the codec hands a
// JSON string to ParseAutoplayStep, and that splits the line with Words and checks the arguments
// by verb. A bad line comes back as nullopt with a text in error, which the codec throws as a
// LoadError. Nothing is remembered from one line to the next.
bool PositiveNumber(std::string_view word, float& out) {
  const auto r = std::from_chars(word.data(), word.data() + word.size(), out);
  return r.ec == std::errc() && r.ptr == word.data() + word.size() && std::isfinite(out) && out >= 0;
}

// "X,Z" as a point; nullopt for anything else (an object path).
std::optional<glm::vec2> PointOf(std::string_view word) {
  const std::size_t comma = word.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  glm::vec2 p{0};
  const std::string_view x = word.substr(0, comma), z = word.substr(comma + 1);
  const auto rx = std::from_chars(x.data(), x.data() + x.size(), p.x);
  const auto rz = std::from_chars(z.data(), z.data() + z.size(), p.y);
  // Both halves must be numbers to their last character: "3,-4.5" gives x 3 and y -4.5, where y
  // holds the level's Z, while "1,2,3" leaves ",3" unread and so counts as a path.
  if (rx.ec != std::errc() || rx.ptr != x.data() + x.size() || rz.ec != std::errc() || rz.ptr != z.data() + z.size())
    return std::nullopt;
  return p;
}

}  // namespace

std::optional<AutoplayStep> ParseAutoplayStep(std::string_view line, std::string& error) {
  const std::vector<std::string_view> w = Words(line);
  if (w.empty()) {
    error = "an empty step (one of: reach PATH [RADIUS], leap PATH [RADIUS], tap PATH, press COMMAND, wait SECONDS)";
    return std::nullopt;
  }
  AutoplayStep step;
  step.text = std::string(line);
  const std::string_view verb = w[0];
  using K = AutoplayStep::Kind;
  if (verb == "reach" || verb == "leap") {
    step.kind = verb == "reach" ? K::Reach : K::Leap;
    if (w.size() < 2 || w.size() > 3) {
      error = "expected \"" + std::string(verb) + " PATH [RADIUS]\"";
      return std::nullopt;
    }
    step.target = std::string(w[1]);
    step.point = PointOf(w[1]);
    // PositiveNumber lets 0 through, which suits wait, so the radius needs its own test against 0.
    // Without a third word the default of 1.5 stands.
    if (w.size() == 3 && (!PositiveNumber(w[2], step.radius) || step.radius <= 0)) {
      error = "the radius must be a number of metres above 0, not \"" + std::string(w[2]) + "\"";
      return std::nullopt;
    }
    return step;
  }
  if (verb == "tap" || verb == "press") {
    step.kind = verb == "tap" ? K::Tap : K::Press;
    if (w.size() != 2) {
      error = verb == "tap" ? "expected \"tap PATH\"" : "expected \"press COMMAND\"";
      return std::nullopt;
    }
    step.target = std::string(w[1]);
    return step;
  }
  if (verb == "wait") {
    step.kind = K::Wait;
    if (w.size() != 2 || !PositiveNumber(w[1], step.seconds)) {
      error = "expected \"wait SECONDS\" with a number of 0 or more";
      return std::nullopt;
    }
    return step;
  }
  error = "unknown step \"" + std::string(verb) + "\" (one of: reach, leap, tap, press, wait)";
  return std::nullopt;
}

void FieldCodec<AutoplayStep>::Read(const nlohmann::json& j, AutoplayStep& out, LoadContext&) {
  if (!j.is_string()) ThrowWrongType(j, "a step line such as \"reach Goal\"");
  std::string error;
  // The temporary string dies with this statement, so the parser has to copy whatever it keeps out
  // of the line's views.
  std::optional<AutoplayStep> step = ParseAutoplayStep(j.get<std::string>(), error);
  if (!step) throw LoadError(error);
  out = std::move(*step);
}

void RegisterAutoplayTypes(ComponentRegistry& registry) {
  registry.Add<AutoplayHints>("AutoplayHints").Field("steps", &AutoplayHints::steps);
}

}  // namespace jp
