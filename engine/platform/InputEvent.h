// One input event as the platform translated it from the OS (or as a script
// or a recording gives it): the single path by which the player's input
// reaches the game, so that recording it and playing it back gives the same run.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/Input.h"

namespace jp {

class World;

struct InputEvent {
  enum class Kind {
    Pointer,        // id, phase, position (window pixels, origin bottom-left)
    Key,            // name, down
    GamepadButton,  // name, down
    GamepadAxis,    // name, value
    ReleaseAll,     // every key, button and finger let go (focus lost, pad unplugged)
    Screen,         // the window's size: position holds width and height in pixels
    Focus,          // down = the app is in the foreground
  };
  Kind kind = Kind::Pointer;
  int id = 0;
  PointerPhase phase = PointerPhase::Press;
  glm::vec2 position{0};
  std::string name;
  bool down = false;
  float value = 0;

  static InputEvent Pointer(int id, PointerPhase phase, glm::vec2 position);
  static InputEvent KeyEvent(std::string name, bool down);
  static InputEvent Button(std::string name, bool down);
  static InputEvent Axis(std::string name, float value);
  static InputEvent ReleaseAllEvent();
  static InputEvent ScreenEvent(int width, int height);
  static InputEvent FocusEvent(bool foreground);
};

// Hands the event to the world's services: Input for pointers, keys, buttons
// and axes; ScreenSize for the window size; AppFocus (and the AudioPlayer's
// pause) for focus. A missing service drops the event.
void ApplyInputEvent(World& world, const InputEvent& event);

// One line of text ("pointer 0 press 640 360", "key Space down", "axis LeftX
// -0.5", "screen 1280 720", "focus back"), exact for floats, and back.
std::string FormatInputEvent(const InputEvent& event);
// Nullopt with `error` set for a line that is not an event.
std::optional<InputEvent> ParseInputEvent(std::string_view line, std::string& error);

}  // namespace jp
