// The input service: raw events queued by the platform become one frame's state at BeforeFrame.
#include "engine/input/Input.h"

#include <algorithm>

namespace jp {
namespace {

// Gathers raw key, button and pointer input between frames and turns it into a state that readers
// can query during the frame. Presses and releases collect in queued flags, pointer events in a
// list. BeforeFrame moves the flags over first, then works out which actions were pressed, then
// replays the pointer events through the touches and the handler. Presses the handler leaves alone
// become world taps.
constexpr std::string_view kAxisNames[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

// The position in kAxisNames is also the index into axes_, which is why StickAxis(0) and
// StickAxis(1) mean LeftX and LeftY. Reordering the names would change what those calls read.
int AxisIndex(std::string_view name) {
  for (int i = 0; i < static_cast<int>(std::size(kAxisNames)); ++i)
    if (kAxisNames[i] == name) return i;
  return -1;
}

// Keys the game reads; they have slots from the start so reading them never allocates.
constexpr std::string_view kKnownKeys[] = {
    "Space", "Escape", "Return", "Tab", "Backspace", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt", "Up", "Down", "Left", "Right", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K",
    "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6",
    "7", "8", "9", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
constexpr std::string_view kKnownPad[] = {"A", "B", "X", "Y", "Start", "Back", "Guide", "LeftStick", "RightStick",
                                          "LeftShoulder", "RightShoulder", "DPadUp", "DPadDown", "DPadLeft",
                                          "DPadRight"};

float Clamp1(float v) { return std::clamp(v, -1.0f, 1.0f); }

}  // namespace

Input::Input() : bindings_(ActionBindings::Defaults()) {
  for (auto k : kKnownKeys) keys_.push_back({std::string(k)});
  for (auto p : kKnownPad) pads_.push_back({std::string(p)});
  // These sizes are starting capacity, not limits; the lists still grow past them.
  queued_.reserve(64);
  work_.reserve(64);
  events_.reserve(64);
  touches_.reserve(10);
  worldTaps_.reserve(10);
  actionsPressed_.reserve(bindings_.All().size());
}

// An unlisted name gets a slot on its first event, so keys outside the known list work too. The
// reference lasts only until another slot is added.
Input::ButtonState& Input::Slot(std::vector<ButtonState>& states, std::string_view name) {
  for (auto& s : states)
    if (s.name == name) return s;
  states.push_back({std::string(name)});
  return states.back();
}

const Input::ButtonState* Input::Find(const std::vector<ButtonState>& states, std::string_view name) {
  for (const auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

// A press and a release queued within one frame still count as "went down"
// and "went up" that frame, so a quick tap of a key is never lost.
void Input::QueueKey(std::string_view key, bool down) {
  ButtonState& s = Slot(keys_, key);
  // Only a change of state counts: a repeated "down" while the key is already held records no
  // second press.
  if (down && !s.queuedHeld) s.queuedDown = true;
  if (!down && s.queuedHeld) s.queuedUp = true;
  s.queuedHeld = down;
}

void Input::QueueGamepadButton(std::string_view button, bool down) {
  ButtonState& s = Slot(pads_, button);
  if (down && !s.queuedHeld) s.queuedDown = true;
  if (!down && s.queuedHeld) s.queuedUp = true;
  s.queuedHeld = down;
}

void Input::QueueGamepadAxis(std::string_view axis, float value) {
  const int i = AxisIndex(axis);
  if (i < 0) {
    unknownAxis_ = true;
    return;
  }
  axes_[static_cast<std::size_t>(i)] = Clamp1(value);
}

void Input::QueuePointer(int id, PointerPhase phase, glm::vec2 position) {
  RawEvent e;
  e.kind = RawEvent::Pointer;
  e.pointer = {id, phase, position};
  queued_.push_back(e);
}

void Input::QueueReleaseAll() {
  for (auto* states : {&keys_, &pads_})
    for (auto& s : *states) {
      if (s.queuedHeld) s.queuedUp = true;
      s.queuedHeld = false;
    }
  axes_.fill(0);
  // Fingers are released through the queue, not here, so that they end after the pointer events
  // queued before this call.
  RawEvent e;
  e.kind = RawEvent::ReleaseAll;
  queued_.push_back(e);
}

// Clearing the queued edges makes down and up last one frame, while queuedHeld stays and carries a
// held key on. A press and release between two frames gives down and up true with held false; the
// next frame all three are false.
void Input::Advance(std::vector<ButtonState>& states) {
  for (auto& s : states) {
    s.down = s.queuedDown;
    s.up = s.queuedUp;
    s.held = s.queuedHeld;
    s.queuedDown = s.queuedUp = false;
  }
}

void Input::BeforeFrame(World& world) {
  if (unknownAxis_) {
    world.log.WarningOnce("input.axis", "input: unknown gamepad axis name (one of LeftX, LeftY, RightX, RightY, "
                                        "LeftTrigger, RightTrigger); the value is ignored");
    unknownAxis_ = false;
  }
  // Both lists must advance before the action loop below, which reads the new down flags.
  Advance(keys_);
  Advance(pads_);

  actionsPressed_.clear();
  // Locks are not looked at here. GetActionDown applies them when asked, so
  // GetActionDownIgnoringLock can still see the press.
  for (const ActionBinding& b : bindings_.All()) {
    bool down = false;
    for (const auto& k : b.keys) down = down || GetKeyDown(k);
    for (const auto& p : b.gamepad) down = down || GetGamepadButtonDown(p);
    // This is a view of the name inside the bindings table, not a copy, so changing the table can
    // leave it dangling.
    if (down) actionsPressed_.push_back(b.action);
  }

  // Touches that ended last frame are gone now; the rest are no longer new.
  std::erase_if(touches_, [](const Touch& t) { return t.releasedThisFrame; });
  for (auto& t : touches_) t.pressedThisFrame = false;
  events_.clear();
  worldTaps_.clear();

  // The handler may run game code that queues more input; that waits for the next frame.
  work_.clear();
  // Swapping lets the loop walk work_ while new events land in queued_, and both buffers keep
  // their capacity.
  std::swap(work_, queued_);
  for (const RawEvent& raw : work_) {
    if (raw.kind == RawEvent::Pointer) {
      ApplyPointer(world, raw.pointer);
      continue;
    }
    // Release every finger still down where it is, so the UI lets go of it.
    for (std::size_t i = 0; i < touches_.size(); ++i)
      if (!touches_[i].releasedThisFrame)
        ApplyPointer(world, {touches_[i].id, PointerPhase::Release, touches_[i].position});
  }
  work_.clear();
}

// Updates the finger's live touch, records the event and offers it to the handler. Touches already
// released this frame are passed over, so a finger that lifts and lands again within a frame gets
// a second entry. Released touches are only flagged here; BeforeFrame erases them a frame later,
// which keeps its index loop over touches_ valid.
void Input::ApplyPointer(World& world, const PointerEvent& e) {
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [&](const Touch& t) { return t.id == e.id && !t.releasedThisFrame; });
  switch (e.phase) {
    case PointerPhase::Press:
      if (it != touches_.end()) {
        // A second press without a release (a lost event): end the first touch cleanly.
        ApplyPointer(world, {e.id, PointerPhase::Release, it->position});
      }
      touches_.push_back({e.id, e.position, e.position, true, false});
      break;
    case PointerPhase::Move:
      if (it == touches_.end()) return;  // a mouse moving with no button down is no touch
      it->position = e.position;
      break;
    case PointerPhase::Release:
      // Returning instead of breaking keeps a release without a live touch out of events_ and away
      // from the handler.
      if (it == touches_.end()) return;
      it->position = e.position;
      it->releasedThisFrame = true;
      break;
  }
  // The touch is updated before the handler runs, so a handler that reads Touches() sees the event
  // already applied.
  events_.push_back(e);
  const bool taken = handler_ && handler_->HandlePointer(world, e);
  if (e.phase == PointerPhase::Press && !taken) worldTaps_.push_back(e.position);
}

// When a finger lifted and landed again in one frame, the earlier, ended touch is the one found.
const Touch* Input::GetTouch(int id) const {
  for (const auto& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

bool Input::GetKey(std::string_view key) const {
  const ButtonState* s = Find(keys_, key);
  // Counting down as well makes a key tapped and released within one frame read as held for that
  // frame.
  return s && (s->held || s->down);
}
bool Input::GetKeyDown(std::string_view key) const {
  const ButtonState* s = Find(keys_, key);
  return s && s->down;
}
bool Input::GetKeyUp(std::string_view key) const {
  const ButtonState* s = Find(keys_, key);
  return s && s->up;
}
bool Input::GetGamepadButton(std::string_view button) const {
  const ButtonState* s = Find(pads_, button);
  return s && (s->held || s->down);
}
bool Input::GetGamepadButtonDown(std::string_view button) const {
  const ButtonState* s = Find(pads_, button);
  return s && s->down;
}
bool Input::GetGamepadButtonUp(std::string_view button) const {
  const ButtonState* s = Find(pads_, button);
  return s && s->up;
}

float Input::GetGamepadAxis(std::string_view axis) const {
  const int i = AxisIndex(axis);
  return i < 0 ? 0.0f : axes_[static_cast<std::size_t>(i)];
}

float Input::StickAxis(int index) const {
  const float v = axes_[static_cast<std::size_t>(index)];
  // Values past the dead zone are not rescaled: with the default 0.15, a reading of 0.14 gives 0
  // and 0.2 stays 0.2.
  return std::abs(v) < stickDeadZone ? 0.0f : v;
}

float Input::GetAxis(std::string_view axis) const {
  if (axis == "Horizontal") {
    // Opposite keys cancel, so D with A gives 1 - 1 = 0, while D with Right still counts as 1.
    const float keys = float(GetKey("D") || GetKey("Right")) - float(GetKey("A") || GetKey("Left"));
    if (movementLocked_) return Clamp1(joystick_.x);
    // D held with the stick at 0.5 sums to 1.5 and is clamped to 1; A held with the same stick
    // gives -0.5.
    return Clamp1(keys + StickAxis(0) + joystick_.x);
  }
  if (axis == "Vertical") {
    const float keys = float(GetKey("W") || GetKey("Up")) - float(GetKey("S") || GetKey("Down"));
    if (movementLocked_) return Clamp1(joystick_.y);
    return Clamp1(keys + StickAxis(1) + joystick_.y);
  }
  return 0;
}

bool Input::GetAction(std::string_view action) const {
  return !IsActionLocked(action) && GetActionIgnoringLock(action);
}

bool Input::GetActionDown(std::string_view action) const {
  return !IsActionLocked(action) && GetActionDownIgnoringLock(action);
}

void Input::SetActionLocked(std::string_view action, bool locked) {
  const auto it = std::find(lockedActions_.begin(), lockedActions_.end(), action);
  // Locks are not counted: an action is listed at most once, so one unlock lifts it however often
  // it was locked.
  if (locked && it == lockedActions_.end()) lockedActions_.emplace_back(action);
  if (!locked && it != lockedActions_.end()) lockedActions_.erase(it);
}

bool Input::IsActionLocked(std::string_view action) const {
  return std::find(lockedActions_.begin(), lockedActions_.end(), action) != lockedActions_.end();
}

bool Input::GetActionIgnoringLock(std::string_view action) const {
  const ActionBinding* b = bindings_.Find(action);
  if (!b) return false;
  for (const auto& k : b->keys)
    if (GetKey(k)) return true;
  for (const auto& p : b->gamepad)
    if (GetGamepadButton(p)) return true;
  return false;
}

// Answers from the list BeforeFrame built, so it is false before the first frame and needs the
// bindings unchanged since then.
bool Input::GetActionDownIgnoringLock(std::string_view action) const {
  return std::find(actionsPressed_.begin(), actionsPressed_.end(), action) != actionsPressed_.end();
}

}  // namespace jp
