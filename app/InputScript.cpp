// Reading and running input scripts.
#include "engine/core/TextFile.h"
#include "app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace jp {
namespace {

// Keys the platform passes on (see engine/platform/SdlNames.cpp); a script
// naming another would press nothing, so it is refused when read.
bool KnownKey(std::string_view name) {
  static constexpr std::string_view kNamed[] = {"Space",        "Escape",    "Return",     "Tab",
                                                "Backspace",    "LeftShift", "RightShift", "LeftControl",
                                                "RightControl", "LeftAlt",   "RightAlt",   "Up",
                                                "Down",         "Left",      "Right"};
  if (std::find(std::begin(kNamed), std::end(kNamed), name) != std::end(kNamed)) return true;
  // Letters count only as capitals: "E" is a key name, "e" is refused.
  if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) return true;
  if (name.size() >= 2 && name[0] == 'F') {
    int n = 0;
    const auto r = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    // The number has to fill the rest of the name and lie in 1 to 12, so "F12" passes while "F13"
    // and "F1x" do not. A lone "F" was already accepted as a letter.
    return r.ec == std::errc() && r.ptr == name.data() + name.size() && n >= 1 && n <= 12;
  }
  return false;
}

// The gamepad axis a script name drives; empty for an unknown name.
std::string AxisFor(std::string_view name) {
  // Horizontal and Vertical are second names for the left stick. The command stores the translated
  // name, so the emitted event carries LeftX or LeftY.
  if (name == "Horizontal") return "LeftX";
  if (name == "Vertical") return "LeftY";
  for (const std::string_view axis : {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"})
    if (name == axis) return std::string(axis);
  return {};
}

// Returns a view into the same text. The carriage return is dropped at the end only, for files
// with CRLF line ends; Words does not split at it, so "quit\r" would otherwise be an unknown
// command.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Accepts a word only if the number uses all of it: "5s" fails, and "1.5" fails for an integer
// because reading stops at the dot. Floating-point types are also tested for finiteness, since
// from_chars reads "inf" and "nan" as numbers.
template <class T>
bool Number(std::string_view word, T& out) {
  const auto r = std::from_chars(word.data(), word.data() + word.size(), out);
  if (r.ec != std::errc() || r.ptr != word.data() + word.size()) return false;
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string PointText(glm::vec2 p) {
  std::ostringstream out;
  out << "(" << std::lround(p.x) << ", " << std::lround(p.y) << ")";
  return out.str();
}

// Reads one command line (comment already removed, not blank). Empty on success.
std::string ParseLine(std::string_view line, ScriptCommand& c) {
  // The words and the rest are views into the script text, so anything that outlives this call is
  // copied into the command. w[0] relies on the caller having skipped blank lines.
  const std::vector<std::string_view> w = Words(line);
  const std::string_view verb = w[0];
  // The rest of the line, for commands and paths that may hold spaces.
  const std::string_view rest = Trim(line.substr(line.find(verb) + verb.size()));
  // Checks for exactly n words after the verb and returns the error text, or an empty string if
  // the number fits. "wait 1 2" has three words where two are expected, so it is refused.
  auto count = [&](std::size_t n, const char* form) -> std::string {
    return w.size() == n + 1 ? std::string() : std::string("expected \"") + form + "\"";
  };
  using K = ScriptCommand::Kind;
  if (verb == "wait" || verb == "wait-real") {
    c.kind = verb == "wait" ? K::Wait : K::WaitReal;
    if (auto e = count(1, verb == "wait" ? "wait SECONDS" : "wait-real SECONDS"); !e.empty()) return e;
    if (!Number(w[1], c.seconds) || c.seconds < 0 || c.seconds > InputScript::kMaxWaitSeconds)
      return "seconds must be a number from 0 to " + std::to_string(static_cast<long long>(InputScript::kMaxWaitSeconds)) +
             ", not " + Quoted(w[1]);
    return {};
  }
  if (verb == "frames") {
    c.kind = K::Frames;
    if (auto e = count(1, "frames N"); !e.empty()) return e;
    if (!Number(w[1], c.frames) || c.frames < 0 || c.frames > InputScript::kMaxFrames)
      return "frames must be a whole number from 0 to " + std::to_string(InputScript::kMaxFrames) + ", not " + Quoted(w[1]);
    return {};
  }
  if (verb == "tap-command" || verb == "tap-object") {
    c.kind = verb == "tap-command" ? K::TapCommand : K::TapObject;
    if (rest.empty()) return verb == "tap-command" ? "expected \"tap-command CMD\"" : "expected \"tap-object PATH\"";
    // The trimmed rest is taken whole instead of w[1], so "tap-object Menu/Play Button" keeps the
    // space in its path.
    c.text = rest;
    return {};
  }
  if (verb == "key") {
    c.kind = K::Key;
    if (auto e = count(2, "key NAME down|up"); !e.empty()) return e;
    if (!KnownKey(w[1])) return "unknown key " + Quoted(w[1]) + " (keys are named like Space, E, LeftShift, Up, F1)";
    if (w[2] != "down" && w[2] != "up") return "expected down or up, not " + Quoted(w[2]);
    c.text = w[1];
    c.down = w[2] == "down";
    return {};
  }
  if (verb == "axis") {
    c.kind = K::Axis;
    if (auto e = count(2, "axis NAME VALUE"); !e.empty()) return e;
    c.text = AxisFor(w[1]);
    if (c.text.empty())
      return "unknown axis " + Quoted(w[1]) + " (Horizontal, Vertical, LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger)";
    if (!Number(w[2], c.value.x) || std::fabs(c.value.x) > 1) return "axis value must be from -1 to 1, not " + Quoted(w[2]);
    return {};
  }
  if (verb == "joystick") {
    c.kind = K::Joystick;
    if (auto e = count(2, "joystick X Y"); !e.empty()) return e;
    if (!Number(w[1], c.value.x) || !Number(w[2], c.value.y) || std::fabs(c.value.x) > 1 || std::fabs(c.value.y) > 1)
      return "joystick X and Y must be from -1 to 1";
    // Each part may be in range while the pair is not: "1 1" has length 1.41 and is refused, "0.6
    // 0.8" has length 1 and passes. The small margin absorbs float rounding at the rim.
    if (glm::length(c.value) > 1.0001f) return "joystick X and Y must lie within the stick's reach (length at most 1)";
    return {};
  }
  if (verb == "release-all" || verb == "quit") {
    c.kind = verb == "quit" ? K::Quit : K::ReleaseAll;
    return count(0, verb == "quit" ? "quit" : "release-all");
  }
  return "unknown command " + Quoted(verb);
}

// A call matches only if its stored argument is a string equal to the command and useFiredValue is
// off. get_if yields null for an argument of another type, so such calls are passed over without
// an exception.
bool SendsCommand(const SceneEvent* event, std::string_view command) {
  if (!event) return false;
  for (const EventCall& call : event->Calls()) {
    const std::string* text = std::get_if<std::string>(&call.argument);
    if (call.command && text && *text == command && !call.useFiredValue) return true;
  }
  return false;
}

// Why `command` can never be tapped, or "" when a dispatcher's table holds it.
std::string UnknownCommand(const std::string& command, const std::vector<std::string>& commands) {
  if (std::find(commands.begin(), commands.end(), command) != commands.end()) return {};
  std::string known;
  for (const std::string& c : commands) known += (known.empty() ? "" : ", ") + c;
  return "no dispatcher knows the command " + Quoted(command) + " (they know: " + known + ")";
}

}  // namespace

// The returned views point into s, so its characters must outlive them. Runs of blanks yield no
// empty words, and blank input yields an empty list.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

std::optional<InputScript> InputScript::Load(const std::string& file, std::string& error,
                                             const std::vector<std::string>* commands) {
  const std::optional<std::string> text = ReadTextFile(file);
  if (!text) {
    error = "script " + file + ": cannot read it";
    return std::nullopt;
  }
  return Parse(*text, file, error, commands);
}

std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& name, std::string& error,
                                              const std::vector<std::string>* commands) {
  InputScript script;
  script.name_ = name;
  int lineNumber = 0;
  std::size_t start = 0;
  // The test is <= so that empty text, or text ending in a newline, still gets a last pass with an
  // empty line. For "quit\n" the first pass sets start to 5, the text's size; the second finds an
  // empty line and breaks.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before comments and blanks are skipped, so messages name the line as an editor shows
    // it.
    ++lineNumber;
    // A hash cuts the line wherever it stands, so a command or path in a script cannot contain
    // one.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) {
      if (end == text.size()) break;
      continue;
    }
    ScriptCommand command;
    command.line = lineNumber;
    std::string reason = ParseLine(line, command);
    // Checked while reading, so a misspelt command is reported before any input is sent. Without a
    // command list this check is left out, and a wrong name shows up only when Tap finds no
    // sender.
    if (reason.empty() && command.kind == ScriptCommand::Kind::TapCommand && commands)
      reason = UnknownCommand(command.text, *commands);
    if (!reason.empty()) {
      error = "script " + name + " line " + std::to_string(lineNumber) + ": " + reason;
      return std::nullopt;
    }
    script.commands_.push_back(std::move(command));
    if (end == text.size()) break;
  }
  return script;
}

// Where a tap on an object lands: the centre of a UI element, or a 3D object's
// point on the screen of the camera that renders.
std::optional<glm::vec2> InputScript::ObjectPoint(World& world, Object& object, std::string& why) const {
  // An object with a RectTransform is treated as UI and never reaches the projector, even if it is
  // not laid out.
  if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
    if (!rect->LaidOut()) {
      why = "it is not laid out (is it under a switched-on canvas?)";
      return std::nullopt;
    }
    const auto& c = rect->ScreenCorners();
    // The mean of the four corners is the centre even for a rotated rectangle: (0,0), (100,0),
    // (100,40) and (0,40) give (50,20).
    return (c[0] + c[1] + c[2] + c[3]) * 0.25f;
  }
  // No projector and no active camera both end up as nullopt here and share one message.
  const std::optional<glm::vec3> p = projector_ ? projector_(world, object.Position()) : std::nullopt;
  if (!p) {
    why = "it is no UI element and no camera is switched on";
    return std::nullopt;
  }
  // This must come before the bounds test, because a point behind the camera can still project to
  // coordinates inside the screen.
  if (p->z <= 0) {
    why = "it is behind the camera";
    return std::nullopt;
  }
  const ScreenSize* screen = world.GetService<ScreenSize>();
  const glm::vec2 size = screen ? glm::vec2(screen->width, screen->height) : glm::vec2(1280, 720);
  if (p->x < 0 || p->y < 0 || p->x > size.x || p->y > size.y) {
    why = "it is off the screen at " + PointText(glm::vec2(*p));
    return std::nullopt;
  }
  return glm::vec2(*p);
}

bool InputScript::Fail(const ScriptCommand& c, const std::string& reason, std::string& error) const {
  error = "script " + name_ + " line " + std::to_string(c.line) + ": " + reason;
  return false;
}

// Each turn of the loop first settles the pending wait and then starts the next command. Commands
// that set no wait run one after another in the same call, and "wait 0" or "frames 0" is already
// over on the next turn. The call returns Running once something has to wait for a later frame, so
// it is meant to be called once per frame until another status comes back.
InputScript::Status InputScript::BeforeFrame(World& world, const Emit& emit, std::string& error) {
  const Time& time = world.time;
  for (;;) {
    switch (waiting_) {
      case Waiting::None: break;
      case Waiting::GameTime:
        // The margin covers rounding in the clock: ten steps of 0.1 add up to 0.9999999999999999,
        // which would otherwise cost "wait 1" an extra frame.
        if (time.GameTime() + 1e-9 < until_) {
          if (time.TimeScale() > 0) {
            // Any check that sees time running clears the mark, so only one unbroken standstill
            // counts towards the limit. If the first paused check is at real time 12, the wait
            // fails at the first check from 42 on.
            stalledSince_ = -1;
          } else if (stalledSince_ < 0) {
            stalledSince_ = time.RealTime();
          } else if (time.RealTime() - stalledSince_ >= kStalledWaitSeconds) {
            // next_ already points past the waiting command, so the line to report is the one
            // before it.
            Fail(commands_[next_ - 1],
                 "wait cannot end: game time has stood still (time scale 0) for " +
                     std::to_string(static_cast<int>(kStalledWaitSeconds)) + " s; use wait-real while paused",
                 error);
            return Status::Failed;
          }
          return Status::Running;
        }
        break;
      case Waiting::RealTime:
        if (time.RealTime() + 1e-9 < until_) return Status::Running;
        break;
      case Waiting::Frame:
        if (time.FrameCount() < untilFrame_) return Status::Running;
        break;
      case Waiting::Release:
        // The finger comes up a frame after it went down, as a real tap does.
        emit(InputEvent::Pointer(kTapFinger, PointerPhase::Release, tapPoint_));
        waiting_ = Waiting::None;
        // Returning here gives the release a frame of its own: with the press before frame n, the
        // release goes out before n+1 and the next command starts before n+2.
        return Status::Running;
    }
    waiting_ = Waiting::None;
    // Tested only after the wait is settled, so a closing wait runs its full time and a closing
    // tap still gets its release before Finished is returned.
    if (next_ >= commands_.size()) return Status::Finished;
    const ScriptCommand& c = commands_[next_++];
    using K = ScriptCommand::Kind;
    switch (c.kind) {
      case K::Wait:
        waiting_ = Waiting::GameTime;
        stalledSince_ = -1;
        until_ = time.GameTime() + c.seconds;
        break;
      case K::WaitReal:
        waiting_ = Waiting::RealTime;
        until_ = time.RealTime() + c.seconds;
        break;
      case K::Frames:
        waiting_ = Waiting::Frame;
        untilFrame_ = time.FrameCount() + c.frames;
        break;
      case K::TapCommand:
      case K::TapObject:
        if (!Tap(world, c, emit, error)) return Status::Failed;
        return Status::Running;  // the press takes this frame; the release the next
      // Does not end the frame: "key E down" followed directly by "key E up" sends both events
      // before the same frame. A "frames 1" between them keeps the key down for one.
      case K::Key: emit(InputEvent::KeyEvent(c.text, c.down)); break;
      case K::Axis: emit(InputEvent::Axis(c.text, c.value.x)); break;
      case K::Joystick:
        if (!Joystick(world, c, emit, error)) return Status::Failed;
        break;
      case K::ReleaseAll:
        emit(InputEvent::ReleaseAllEvent());
        // The finger is up now, so the mark must go too. The next joystick command then presses
        // afresh instead of moving a lifted finger.
        joystickHeld_ = false;
        break;
      case K::Quit: return Status::Quit;
    }
  }
}

bool InputScript::Tap(World& world, const ScriptCommand& c, const Emit& emit, std::string& error) {
  // May be null: tap-object can still reach a 3D object without a UI, while tap-command fails
  // below.
  UiSystem* ui = world.GetService<UiSystem>();
  // Rects from the last frame are stale after a scene load or a switch; lay out now.
  if (ui) ui->UpdateLayout(world);
  const std::string what = (c.kind == ScriptCommand::Kind::TapCommand ? "tap-command " : "tap-object ") + c.text;
  glm::vec2 point{0};
  if (c.kind == ScriptCommand::Kind::TapCommand) {
    if (!ui) return Fail(c, what + ": the world has no UI", error);
    // Kept in a local because found and greyed point into it until the end of this branch.
    const std::vector<ClickTarget> targets = ui->ClickTargets();
    const ClickTarget* found = nullptr;
    const ClickTarget* greyed = nullptr;
    // Top-most first: the one a player would see and press.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
      if (!SendsCommand(it->clickEvent, c.text)) continue;
      if (it->interactable) {
        found = &*it;
        break;
      }
      // A greyed sender does not end the search, since a usable one may lie further down. The
      // top-most greyed one is kept only for a clearer message.
      if (!greyed) greyed = &*it;
    }
    if (!found) {
      if (greyed) return Fail(c, what + ": " + greyed->object->Path() + " sends it but is not interactable", error);
      return Fail(c, what + ": no switched-on button or toggle sends \"" + c.text + "\"", error);
    }
    point = found->centre;
    // Asks the UI who would get a press at this point, so a panel covering the button makes the
    // command fail instead of the tap landing on the panel.
    const UiHit hit = ui->ElementAt(point);
    // The cast gives both arms of the choice the common type PointerTarget*, which the comparison
    // with hit.target needs.
    PointerTarget* wanted = found->button ? static_cast<PointerTarget*>(found->button) : found->toggle;
    if (hit.target != wanted) {
      const std::string taker = hit.element ? hit.element->Path() : std::string("the world behind the UI");
      return Fail(c, what + ": the press at " + PointText(point) + " on " + found->object->Path() + " would go to " +
                         taker + " instead",
                  error);
    }
  } else {
    // Unlike tap-command, this branch does not test what takes the press; an element lying over
    // the point may receive it.
    Object* object = world.FindObject(c.text);
    if (!object) return Fail(c, what + ": no object at that path", error);
    if (!object->ActiveInHierarchy()) return Fail(c, what + ": the object is switched off", error);
    std::string why;
    const std::optional<glm::vec2> p = ObjectPoint(world, *object, why);
    if (!p) return Fail(c, what + ": " + why, error);
    point = *p;
  }
  emit(InputEvent::Pointer(kTapFinger, PointerPhase::Press, point));
  // The release reuses this point, so finger down and up share one position even if the element
  // moves in between.
  tapPoint_ = point;
  waiting_ = Waiting::Release;
  return true;
}

bool InputScript::Joystick(World& world, const ScriptCommand& c, const Emit& emit, std::string& error) {
  // Letting go needs no joystick in the world, so it works even after the stick was switched off.
  // If the finger is not down, nothing is emitted.
  if (c.value == glm::vec2(0)) {
    if (joystickHeld_) emit(InputEvent::Pointer(kJoystickFinger, PointerPhase::Release, joystickCentre_));
    joystickHeld_ = false;
    return true;
  }
  // The jp:: is needed because inside this class the plain name Joystick means the method.
  jp::Joystick* stick = world.FindFirst<jp::Joystick>();
  if (!stick || !stick->IsLive()) return Fail(c, "joystick: no on-screen joystick is switched on", error);
  if (UiSystem* ui = world.GetService<UiSystem>()) ui->UpdateLayout(world);
  const RectTransform* rect = stick->GetObject().GetComponent<RectTransform>();
  if (!rect || !rect->LaidOut()) return Fail(c, "joystick: the joystick at " + stick->GetObject().Path() + " is not laid out", error);
  // The finger goes down once per drag, and later commands only move it. The centre from that
  // press stays the origin for these moves and for the release.
  if (!joystickHeld_) {
    const auto& k = rect->ScreenCorners();
    joystickCentre_ = (k[0] + k[1] + k[2] + k[3]) * 0.25f;
    emit(InputEvent::Pointer(kJoystickFinger, PointerPhase::Press, joystickCentre_));
    joystickHeld_ = true;
  }
  // Converts the stick's radius to screen units: radius 100 at scale 2 gives a reach of 200, so an
  // X of 0.5 puts the finger 100 to the side of the centre.
  const float reach = stick->radius * rect->ScreenScale();
  emit(InputEvent::Pointer(kJoystickFinger, PointerPhase::Move, joystickCentre_ + c.value * reach));
  return true;
}

}  // namespace jp
