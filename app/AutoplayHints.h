// Directions for the autoplay bot (--autoplay) where a level's mission needs
// more than a player sees on the screen: an ordered list of targets to reach
// and controls to press, on the level's root object. The game itself never
// reads them. Each step is one line of text:
//
//   reach PATH [RADIUS]   walk to the object at PATH (below the level's root)
//                         until within RADIUS metres (default 1.5); PATH may
//                         also be a point of the level, "X,Z" in metres
//   leap PATH [RADIUS]    the same across a gap: jump where the ground ends
//   tap PATH              tap the object at PATH, as a finger on the screen
//   press COMMAND         press the shown button that sends COMMAND
//   wait SECONDS          stand still for that much game time
//
// A step names what to reach or press, never what should happen then: the bot
// still has to get there through the joystick and the buttons.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Codec.h"
#include "engine/core/Component.h"

namespace jp {

class ComponentRegistry;

struct AutoplayStep {
  enum class Kind { Reach, Leap, Tap, Press, Wait };
  Kind kind = Kind::Reach;
  std::string target;   // Reach, Leap, Tap: an object path below the level's root; Press: a command
  std::optional<glm::vec2> point;  // Reach, Leap: "X,Z" given instead of a path, in the level's metres
  float radius = 1.5f;  // Reach, Leap: metres, measured along the ground
  float seconds = 0;    // Wait: game seconds
  std::string text;     // the line as written, for messages
};

// One step from its line; nullopt with the reason in `error`.
std::optional<AutoplayStep> ParseAutoplayStep(std::string_view line, std::string& error);

class AutoplayHints : public Component {
 public:
  std::vector<AutoplayStep> steps;  // in the order the bot takes them; may be empty
};

template <>
struct FieldCodec<AutoplayStep> {
  static void Read(const nlohmann::json& j, AutoplayStep& out, LoadContext& ctx);
};

void RegisterAutoplayTypes(ComponentRegistry& registry);

}  // namespace jp
