// Applying, writing and reading input events.
#include "engine/platform/InputEvent.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/World.h"
#include "engine/device/AppFocus.h"

namespace jp {

// Builds input events, hands them to the world's services and turns them into single lines of text
// and back. Each factory sets the fields its kind uses and leaves the rest at their defaults, so
// readers switch on the kind before they read anything else. Parsing splits a line into words,
// picks a branch by the first word, checks the word count and then the values, and ends in the
// same factories, so a parsed event has the same shape as one built in code.
InputEvent InputEvent::Pointer(int id, PointerPhase phase, glm::vec2 position) {
  InputEvent e;
  e.kind = Kind::Pointer;
  e.id = id;
  e.phase = phase;
  e.position = position;
  return e;
}

InputEvent InputEvent::KeyEvent(std::string name, bool down) {
  InputEvent e;
  e.kind = Kind::Key;
  e.name = std::move(name);
  e.down = down;
  return e;
}

InputEvent InputEvent::Button(std::string name, bool down) {
  InputEvent e = KeyEvent(std::move(name), down);
  e.kind = Kind::GamepadButton;
  return e;
}

InputEvent InputEvent::Axis(std::string name, float value) {
  InputEvent e;
  e.kind = Kind::GamepadAxis;
  e.name = std::move(name);
  e.value = value;
  return e;
}

InputEvent InputEvent::ReleaseAllEvent() {
  InputEvent e;
  e.kind = Kind::ReleaseAll;
  return e;
}

InputEvent InputEvent::ScreenEvent(int width, int height) {
  InputEvent e;
  e.kind = Kind::Screen;
  // The size travels in the float position, which holds whole numbers exactly up to 16777216, so
  // the casts back to int lose nothing for real windows.
  e.position = {width, height};
  return e;
}

InputEvent InputEvent::FocusEvent(bool foreground) {
  InputEvent e;
  e.kind = Kind::Focus;
  e.down = foreground;
  return e;
}

// Input is fetched once for the five kinds that go to it. Screen and Focus look up their own
// services, so they still work in a world without Input.
void ApplyInputEvent(World& world, const InputEvent& e) {
  Input* input = world.GetService<Input>();
  switch (e.kind) {
    case InputEvent::Kind::Pointer:
      if (input) input->QueuePointer(e.id, e.phase, e.position);
      break;
    case InputEvent::Kind::Key:
      if (input) input->QueueKey(e.name, e.down);
      break;
    case InputEvent::Kind::GamepadButton:
      if (input) input->QueueGamepadButton(e.name, e.down);
      break;
    case InputEvent::Kind::GamepadAxis:
      if (input) input->QueueGamepadAxis(e.name, e.value);
      break;
    case InputEvent::Kind::ReleaseAll:
      if (input) input->QueueReleaseAll();
      break;
    case InputEvent::Kind::Screen:
      if (ScreenSize* screen = world.GetService<ScreenSize>()) {
        screen->width = static_cast<int>(e.position.x);
        screen->height = static_cast<int>(e.position.y);
      }
      break;
    case InputEvent::Kind::Focus:
      // Two separate lookups, so sound pauses even without an AppFocus service and the other way
      // round. Down means foreground here, hence the negation for the pause.
      if (AudioPlayer* audio = world.GetService<AudioPlayer>()) audio->SetPaused(!e.down);
      if (AppFocus* focus = world.GetService<AppFocus>()) focus->SetForeground(e.down);
      break;
  }
}

namespace {

const char* PhaseName(PointerPhase phase) {
  switch (phase) {
    case PointerPhase::Press: return "press";
    case PointerPhase::Move: return "move";
    case PointerPhase::Release: return "release";
  }
  // Reached only when the phase holds a value outside the three named ones.
  return "press";
}

// Shortest text that reads back as the same float.
std::string FloatText(float v) {
  // The shortest form of a float, such as -1.1754944e-38, fits easily in 32 characters. to_chars
  // writes no terminator, so the string must end at result.ptr, and it uses a decimal point in any
  // locale.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

// Carriage returns count as blanks, so a line from a CRLF file does not end in a word with a stray
// character. The views point into the caller's text and are valid only as long as it is.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // After trailing blanks, start equals the line's end; this check keeps that empty word out of
    // the count.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The whole word must be consumed: from_chars reads 12 from "12px" and stops, which the pointer
// test rejects. It also accepts "inf" and "nan", which isfinite turns away.
bool ReadFloat(std::string_view word, float& out) {
  const auto result = std::from_chars(word.data(), word.data() + word.size(), out);
  return result.ec == std::errc() && result.ptr == word.data() + word.size() && std::isfinite(out);
}

// "3.5" stops at the point and fails, and a number too large for int fails through the error code.
// A leading minus is read, so callers check the range themselves.
bool ReadInt(std::string_view word, int& out) {
  const auto result = std::from_chars(word.data(), word.data() + word.size(), out);
  return result.ec == std::errc() && result.ptr == word.data() + word.size();
}

bool ReadUpDown(std::string_view word, bool& down) {
  if (word == "down") down = true;
  else if (word == "up") down = false;
  else return false;
  return true;
}

}  // namespace

// Names are written as they stand and the parser counts words between blanks, so a line reads back
// only when the name is a single, non-empty word.
std::string FormatInputEvent(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Pointer:
      return "pointer " + std::to_string(e.id) + " " + PhaseName(e.phase) + " " + FloatText(e.position.x) + " " +
             FloatText(e.position.y);
    case InputEvent::Kind::Key: return "key " + e.name + (e.down ? " down" : " up");
    case InputEvent::Kind::GamepadButton: return "button " + e.name + (e.down ? " down" : " up");
    case InputEvent::Kind::GamepadAxis: return "axis " + e.name + " " + FloatText(e.value);
    case InputEvent::Kind::ReleaseAll: return "release-all";
    case InputEvent::Kind::Screen:
      // Written as whole numbers because the parser reads sizes with ReadInt, which takes no
      // fraction.
      return "screen " + std::to_string(static_cast<int>(e.position.x)) + " " +
             std::to_string(static_cast<int>(e.position.y));
    case InputEvent::Kind::Focus: return std::string("focus ") + (e.down ? "front" : "back");
  }
  return {};
}

// Stops at the first problem, so the error names that one. On success the error string is left as
// it was; callers must test the returned optional, not the text.
std::optional<InputEvent> ParseInputEvent(std::string_view line, std::string& error) {
  const std::vector<std::string_view> w = Words(line);
  if (w.empty()) {
    error = "empty event";
    return std::nullopt;
  }
  // The count includes the verb, so "pointer 0 press 640 360" is 5 words. Each branch calls this
  // before touching w[1] or beyond, which keeps the indexing in range.
  auto expect = [&](std::size_t count, const char* form) {
    if (w.size() == count) return true;
    error = std::string("expected \"") + form + "\"";
    return false;
  };
  const std::string_view verb = w[0];
  if (verb == "pointer") {
    if (!expect(5, "pointer ID press|move|release X Y")) return std::nullopt;
    int id = 0;
    float x = 0, y = 0;
    PointerPhase phase;
    if (w[2] == "press") phase = PointerPhase::Press;
    else if (w[2] == "move") phase = PointerPhase::Move;
    else if (w[2] == "release") phase = PointerPhase::Release;
    else {
      error = "pointer phase must be press, move or release, not \"" + std::string(w[2]) + "\"";
      return std::nullopt;
    }
    // Finger numbers start at 0; coordinates may be negative or fractional.
    if (!ReadInt(w[1], id) || id < 0 || !ReadFloat(w[3], x) || !ReadFloat(w[4], y)) {
      error = "pointer needs a finger number and two coordinates";
      return std::nullopt;
    }
    return InputEvent::Pointer(id, phase, {x, y});
  }
  if (verb == "key" || verb == "button") {
    if (!expect(3, verb == "key" ? "key NAME down|up" : "button NAME down|up")) return std::nullopt;
    bool down = false;
    if (!ReadUpDown(w[2], down)) {
      error = "expected down or up, not \"" + std::string(w[2]) + "\"";
      return std::nullopt;
    }
    return verb == "key" ? InputEvent::KeyEvent(std::string(w[1]), down) : InputEvent::Button(std::string(w[1]), down);
  }
  if (verb == "axis") {
    if (!expect(3, "axis NAME VALUE")) return std::nullopt;
    float value = 0;
    if (!ReadFloat(w[2], value)) {
      error = "axis value \"" + std::string(w[2]) + "\" is not a number";
      return std::nullopt;
    }
    return InputEvent::Axis(std::string(w[1]), value);
  }
  if (verb == "release-all") {
    if (!expect(1, "release-all")) return std::nullopt;
    return InputEvent::ReleaseAllEvent();
  }
  if (verb == "screen") {
    int width = 0, height = 0;
    if (!expect(3, "screen WIDTH HEIGHT")) return std::nullopt;
    if (!ReadInt(w[1], width) || !ReadInt(w[2], height) || width <= 0 || height <= 0) {
      error = "screen size must be two positive whole numbers";
      return std::nullopt;
    }
    return InputEvent::ScreenEvent(width, height);
  }
  if (verb == "focus") {
    if (!expect(2, "focus front|back")) return std::nullopt;
    // Both words are tested first, since the comparison below would otherwise take a misspelt
    // "front" for "back".
    if (w[1] != "front" && w[1] != "back") {
      error = "focus must be front or back";
      return std::nullopt;
    }
    return InputEvent::FocusEvent(w[1] == "front");
  }
  error = "unknown event \"" + std::string(verb) + "\"";
  return std::nullopt;
}

}  // namespace jp
