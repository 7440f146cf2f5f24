// Player input for one frame: touches and the mouse, keyboard keys, gamepad
// buttons and sticks, the axes "Horizontal" and "Vertical", gameplay actions,
// and the presses that no UI element took (world taps).
//
// The platform (or a test, or an input script) queues raw events at any time;
// the Input system applies them at BeforeFrame, so every reader sees the same
// state for the whole frame. Screen points are window pixels, origin
// bottom-left, y up. The mouse is finger id 0.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Bindings.h"

namespace jp {

// The window's size in pixels; the platform keeps it current.
struct ScreenSize {
  int width = 1280;
  int height = 720;
};

enum class PointerPhase { Press, Move, Release };

struct PointerEvent {
  int id = 0;                  // finger id; the mouse is 0
  PointerPhase phase = PointerPhase::Press;
  glm::vec2 position{0};       // window pixels, origin bottom-left
};

// Where a finger is this frame.
struct Touch {
  int id = 0;
  glm::vec2 position{0};       // window pixels
  glm::vec2 pressPosition{0};  // where it went down
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;  // the touch is listed for the frame it ends in
};

// Gets every pointer event first (the UI); a press it takes is no world tap.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // Called in event order during BeforeFrame. Return true when the UI took the
  // event (for a press: it landed on a UI element, even one that only blocks).
  virtual bool HandlePointer(World& world, const PointerEvent& event) = 0;
};

class Input : public System {
 public:
  Input();

  // --- fed by the platform; applied at the next BeforeFrame ---
  void QueuePointer(int id, PointerPhase phase, glm::vec2 position);
  void QueueKey(std::string_view key, bool down);
  void QueueGamepadButton(std::string_view button, bool down);
  // Stick axes: "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger";
  // values in [-1, 1], y up. Holds until the next value.
  void QueueGamepadAxis(std::string_view axis, float value);
  // Forgets held keys, buttons and fingers (the window lost focus).
  void QueueReleaseAll();

  // --- keyboard, by name: "Space", "E", "LeftShift", "Escape", "W", "Up", ... ---
  bool GetKey(std::string_view key) const;      // held this frame
  bool GetKeyDown(std::string_view key) const;  // went down this frame
  bool GetKeyUp(std::string_view key) const;    // went up this frame

  // --- gamepad, by name: "A", "B", "X", "Y", "Start", "Back", "LeftStick", ... ---
  bool GetGamepadButton(std::string_view button) const;
  bool GetGamepadButtonDown(std::string_view button) const;
  bool GetGamepadButtonUp(std::string_view button) const;
  float GetGamepadAxis(std::string_view axis) const;  // 0 for an unknown axis

  // --- axes "Horizontal" and "Vertical": keys, left stick and the on-screen
  // joystick added together, clamped to [-1, 1]. 0 for any other name. ---
  float GetAxis(std::string_view axis) const;
  // The on-screen joystick's output, in [-1, 1] each; the UI writes it every frame.
  void SetJoystickAxes(glm::vec2 axes) { joystick_ = axes; }
  glm::vec2 JoystickAxes() const { return joystick_; }
  // Below this a stick reads 0, so a resting stick does not creep.
  float stickDeadZone = 0.15f;

  // --- gameplay actions ("Jump", "Eat", "Attack", "Run", "Pause", "Back", "Call") ---
  ActionBindings& Bindings() { return bindings_; }
  const ActionBindings& Bindings() const { return bindings_; }
  bool GetAction(std::string_view action) const;      // any bound key or button held
  bool GetActionDown(std::string_view action) const;  // one went down this frame
  // Actions that went down this frame, in table order; valid until the next
  // BeforeFrame or the next change to Bindings().
  const std::vector<std::string_view>& ActionsPressed() const { return actionsPressed_; }

  // --- locks: a locked action reads as not pressed above, and locked movement keeps
  // the keys and the gamepad stick out of the axes (the on-screen joystick has its
  // own switch). A tutorial that teaches one control at a time locks the others on
  // the keyboard and gamepad too. Locks last until they are lifted. ---
  void SetActionLocked(std::string_view action, bool locked);
  bool IsActionLocked(std::string_view action) const;
  void SetMovementLocked(bool locked) { movementLocked_ = locked; }
  bool MovementLocked() const { return movementLocked_; }
  // The action as pressed whether locked or not: for the one who holds the lock
  // and turns the key into a press of the on-screen control it stands for.
  bool GetActionIgnoringLock(std::string_view action) const;
  bool GetActionDownIgnoringLock(std::string_view action) const;

  // --- pointers ---
  const std::vector<PointerEvent>& PointerEvents() const { return events_; }  // this frame's, in order
  const std::vector<Touch>& Touches() const { return touches_; }              // fingers down (or just up)
  const Touch* GetTouch(int id) const;
  // Presses of this frame that no UI element took, in window pixels; the
  // physics module raycasts them from the active camera.
  // A press that a UI element let through to the world, as a tap there this frame
  // (a touch area that only drags lets a tap without a drag through on release).
  void TapWorld(glm::vec2 point) { worldTaps_.push_back(point); }
  const std::vector<glm::vec2>& WorldTaps() const { return worldTaps_; }
  // The UI; null means every press is a world tap. Non-owning.
  void SetPointerHandler(PointerHandler* handler) { handler_ = handler; }

  // System
  void BeforeFrame(World& world) override;

 private:
  struct ButtonState {
    std::string name;
    bool held = false;
    bool down = false;  // went down this frame
    bool up = false;    // went up this frame
    bool queuedHeld = false;
    bool queuedDown = false;  // a press queued since the last frame (kept even if released again)
    bool queuedUp = false;
  };
  struct RawEvent {
    enum Kind { Pointer, ReleaseAll } kind = Pointer;
    PointerEvent pointer;
  };

  static ButtonState& Slot(std::vector<ButtonState>& states, std::string_view name);
  static const ButtonState* Find(const std::vector<ButtonState>& states, std::string_view name);
  static void Advance(std::vector<ButtonState>& states);
  float StickAxis(int index) const;
  void ApplyPointer(World& world, const PointerEvent& e);

  std::vector<ButtonState> keys_;
  std::vector<ButtonState> pads_;
  static constexpr int kAxisCount = 6;
  std::array<float, kAxisCount> axes_{};
  std::vector<RawEvent> queued_;
  std::vector<RawEvent> work_;
  std::vector<PointerEvent> events_;
  std::vector<Touch> touches_;
  std::vector<glm::vec2> worldTaps_;
  std::vector<std::string_view> actionsPressed_;
  ActionBindings bindings_;
  glm::vec2 joystick_{0};
  std::vector<std::string> lockedActions_;
  bool movementLocked_ = false;
  PointerHandler* handler_ = nullptr;
  bool unknownAxis_ = false;  // warned at the next BeforeFrame (no log while queueing)
};

}  // namespace jp
