// Internal to jp_platform: the engine's names for SDL's keys, gamepad buttons
// and axes (the names Input and the action bindings use).
#pragma once

#include <SDL.h>

namespace jp::platform_detail {

// Null for a key the game does not read.
const char* KeyName(SDL_Keycode key);
const char* GamepadButtonName(Uint8 button);
const char* GamepadAxisName(Uint8 axis);
// In [-1, 1], y up for the sticks; triggers in [0, 1].
float GamepadAxisValue(Uint8 axis, Sint16 raw);

}  // namespace jp::platform_detail
