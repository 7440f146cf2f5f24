// Registers the tween module's component types for scene files.
#pragma once

namespace jp {

class ComponentRegistry;

// "TweenAnimation": fields target, kind, endValue, property, duration, ease, delay, loops, loopType,
// id, autoplay, realTime, relative, jumpHeight, jumps, vibrato, randomness, fadeOut;
// operations Play, Pause, Restart, Complete, RestartById, PauseById, PlayById (string).
void RegisterTweenTypes(ComponentRegistry& registry);

}  // namespace jp
