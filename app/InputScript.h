// Scripted input (--input-script FILE): one command a line, fed into the same
// input path as the player's own touches and keys, so a script drives the game
// exactly as a player would.
//
//   wait S            wait S seconds of game time
//   wait-real S       wait S seconds of real time
//   frames N          wait N frames
//   tap-command CMD   press and release the centre of the switched-on,
//                     interactable button or toggle whose click sends the
//                     command CMD to a dispatcher; fails if there is none or
//                     something else would take the press
//   tap-object PATH   press and release the centre of a UI element, or the
//                     screen point of a 3D object seen by the active camera
//   key NAME down|up  a keyboard key ("Space", "E", "LeftShift", ...)
//   axis NAME VALUE   a gamepad axis (LeftX, LeftY, RightX, RightY,
//                     LeftTrigger, RightTrigger; Horizontal and Vertical
//                     are the left stick's) in [-1, 1]; it holds
//   joystick X Y      drag the on-screen joystick to (X, Y) of its reach,
//                     each in [-1, 1]; 0 0 lets go of it
//   release-all       let go of every key, button and finger
//   quit              end the run
// "#" starts a comment; blank lines are skipped. The whole file is read and
// checked before anything runs; a bad line, or a command that cannot be done
// when its turn comes, stops the run with "script FILE line N: reason".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/InputEvent.h"

namespace jp {

class Object;
class World;

// The words of a script or hint line, split at spaces and tabs.
std::vector<std::string_view> Words(std::string_view line);

struct ScriptCommand {
  enum class Kind { Wait, WaitReal, Frames, TapCommand, TapObject, Key, Axis, Joystick, ReleaseAll, Quit };
  Kind kind = Kind::Wait;
  int line = 0;           // 1-based line in the file
  double seconds = 0;     // Wait, WaitReal
  long long frames = 0;   // Frames
  std::string text;       // TapCommand: the command; TapObject: the path; Key, Axis: the name
  bool down = false;      // Key
  glm::vec2 value{0};     // Axis: x; Joystick: x, y
};

class InputScript {
 public:
  enum class Status { Running, Finished, Quit, Failed };
  using Emit = std::function<void(const InputEvent&)>;
  // A world point on the screen of the camera that renders: x, y in window
  // pixels and z the distance in front of it; nullopt when no camera is on.
  using Projector = std::function<std::optional<glm::vec3>(World&, const glm::vec3&)>;

  // Finger numbers the script presses with, clear of the mouse (0) and the
  // first few real fingers.
  static constexpr int kTapFinger = 10;
  static constexpr int kJoystickFinger = 11;

  // Reads and checks the whole file. Nullopt with "script FILE line N: reason"
  // (or "script FILE: cannot read it") in `error`. With `commands` (every
  // command the dispatchers' tables hold), a tap-command of any other text is
  // such a reason.
  static std::optional<InputScript> Load(const std::string& file, std::string& error,
                                         const std::vector<std::string>* commands = nullptr);
  // The same for text in memory; `name` stands for the file in messages.
  static std::optional<InputScript> Parse(std::string_view text, const std::string& name, std::string& error,
                                          const std::vector<std::string>* commands = nullptr);

  // Runs the commands that are due before the next frame, handing input
  // events to `emit`. Failed sets `error`; Finished and Quit end the run.
  // A game-time wait fails once game time has stood still (time scale 0) for
  // kStalledWaitSeconds of real time: nothing in a script could end it.
  Status BeforeFrame(World& world, const Emit& emit, std::string& error);
  static constexpr double kStalledWaitSeconds = 30;
  // The longest wait a line may ask for: about 190 days of frames at 60 a second, and
  // 115 days of seconds; no count from a file may overflow the frame counter.
  static constexpr long long kMaxFrames = 1'000'000'000;
  static constexpr double kMaxWaitSeconds = 10'000'000;

  const std::vector<ScriptCommand>& Commands() const { return commands_; }
  // How tap-object finds a 3D object on the screen (the app points it at the
  // active camera). Without one, only UI elements can be tapped.
  void SetProjector(Projector projector) { projector_ = std::move(projector); }

 private:
  bool Fail(const ScriptCommand& c, const std::string& reason, std::string& error) const;
  bool Tap(World& world, const ScriptCommand& c, const Emit& emit, std::string& error);
  bool Joystick(World& world, const ScriptCommand& c, const Emit& emit, std::string& error);

  std::optional<glm::vec2> ObjectPoint(World& world, Object& object, std::string& why) const;

  std::string name_;
  std::vector<ScriptCommand> commands_;
  Projector projector_;
  std::size_t next_ = 0;
  // What the current command waits for.
  enum class Waiting { None, GameTime, RealTime, Frame, Release } waiting_ = Waiting::None;
  double until_ = 0;           // game or real seconds
  double stalledSince_ = -1;   // real time since which a game-time wait sees time stand still
  long long untilFrame_ = 0;
  glm::vec2 tapPoint_{0};      // where the pending release goes
  bool joystickHeld_ = false;
  glm::vec2 joystickCentre_{0};
};

}  // namespace jp
