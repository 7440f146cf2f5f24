// SDL key, button and axis names.
#include "engine/platform/SdlNames.h"

#include <algorithm>

namespace jp::platform_detail {

// Turns SDL's key, button and axis codes into engine names, and raw axis readings into floats. The
// names are string literals, so callers may keep the pointers and must not free them. A code
// without a name gives null, which has to be checked before the result is used as a string.
const char* KeyName(SDL_Keycode key) {
  static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                         "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  static const char* const kFunctions[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  // SDL numbers the letters consecutively, as it does the digits and F1 to F12, so the distance
  // from the first one is the table index: SDLK_c - SDLK_a is 2, which gives "C".
  if (key >= SDLK_a && key <= SDLK_z) return kLetters[key - SDLK_a];
  if (key >= SDLK_0 && key <= SDLK_9) return kDigits[key - SDLK_0];
  if (key >= SDLK_F1 && key <= SDLK_F12) return kFunctions[key - SDLK_F1];
  switch (key) {
    case SDLK_SPACE: return "Space";
    case SDLK_ESCAPE: return "Escape";
    case SDLK_AC_BACK: return "Escape";  // a phone's back key does what Escape does
    // Both Enter keys share one name, so a caller cannot tell them apart by it.
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "Return";
    case SDLK_TAB: return "Tab";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_LSHIFT: return "LeftShift";
    case SDLK_RSHIFT: return "RightShift";
    case SDLK_LCTRL: return "LeftControl";
    case SDLK_RCTRL: return "RightControl";
    case SDLK_LALT: return "LeftAlt";
    case SDLK_RALT: return "RightAlt";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    default: return nullptr;
  }
}

// "A", "B", "X" and "Y" are also names that KeyName returns, so a caller has to know which device
// a name came from.
const char* GamepadButtonName(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "A";
    case SDL_CONTROLLER_BUTTON_B: return "B";
    case SDL_CONTROLLER_BUTTON_X: return "X";
    case SDL_CONTROLLER_BUTTON_Y: return "Y";
    case SDL_CONTROLLER_BUTTON_BACK: return "Back";
    case SDL_CONTROLLER_BUTTON_GUIDE: return "Guide";
    case SDL_CONTROLLER_BUTTON_START: return "Start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "LeftStick";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "RightStick";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "LeftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "RightShoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "DPadUp";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "DPadDown";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "DPadLeft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "DPadRight";
    default: return nullptr;
  }
}

// These names pair with GamepadAxisValue, which takes the same axis code; an axis that is null
// here still gets a value there.
const char* GamepadAxisName(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return "LeftX";
    case SDL_CONTROLLER_AXIS_LEFTY: return "LeftY";
    case SDL_CONTROLLER_AXIS_RIGHTX: return "RightX";
    case SDL_CONTROLLER_AXIS_RIGHTY: return "RightY";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "LeftTrigger";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "RightTrigger";
    default: return nullptr;
  }
}

// A stick pushed fully up reads -32768, which divides to just below -1, clamps to -1 and comes out
// as 1. Subtracting from 0 rather than negating keeps a centred stick at plain 0.
float GamepadAxisValue(Uint8 axis, Sint16 raw) {
  // -32768..32767: scale by 32767 and clamp, so both ends reach exactly 1.
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  // SDL's sticks grow downwards; ours grow up, like the UI.
  if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) return 0.0f - v;  // never -0
  // Sideways axes keep SDL's sign, with right positive. Triggers rest at 0 and reach 32767, so
  // they land in 0 to 1 without remapping.
  return v;
}

}  // namespace jp::platform_detail
