// The autoplay bot (--autoplay): plays the game from whatever scene it starts
// in, as a player would, through the same input path as the player's fingers.
// It drags the on-screen joystick, drags the camera area, and taps buttons and
// world objects; it never moves the animal itself and never writes progress.
//
// What it goes by is what a player sees: the buttons shown (and the hand
// markers on them), the panels that open, the guide path once it is switched
// on, the animal and the camera; where a level needs more, the level's
// AutoplayHints (app/AutoplayHints.h). It keeps one record a level: finished
// or not, game and real time taken, cash won, deaths (the respawn panel) and
// falls (the game-over screen).
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "engine/core/Ref.h"
#include "engine/platform/InputEvent.h"

namespace jp {

class AnimalController;
class AutoplayHints;
struct AutoplayStep;
class BoxCollider;
class Button;
class CameraDragArea;
class Joystick;
class Object;
class PathDrawScript;
class UiSystem;
class World;
struct ClickTarget;

struct AutoplayOptions {
  bool loop = false;             // play the story again and again (a soak); never ends by itself
  double levelTimeLimit = 240;   // seconds of real time one level may take before the bot gives up
};

struct AutoplayLevelResult {
  int level = 0;            // level index
  bool reached = false;     // the bot played it at all
  bool finished = false;    // its complete screen showed
  double gameTime = 0;      // seconds, every attempt together
  double realTime = 0;
  float cashWon = 0;        // stored cash when the bot left the complete screen, less the cash at the start
  int deaths = 0;           // respawn panels
  int falls = 0;            // game-over screens
  std::string why;          // why the bot gave up; empty otherwise
};

class Autoplay {
 public:
  using Emit = std::function<void(const InputEvent&)>;
  enum class Status { Playing, Finished, GaveUp };

  // Finger numbers, clear of the mouse, real fingers and the input script's.
  static constexpr int kTapFinger = 20;
  static constexpr int kStickFinger = 21;
  static constexpr int kDragFinger = 22;

  explicit Autoplay(AutoplayOptions options);
  ~Autoplay();

  // How a world object is found on the screen (the app points it at the active camera).
  void SetProjector(InputScript::Projector projector) { projector_ = std::move(projector); }

  // Looks at the world as it is before the frame and hands the input of this
  // frame to `emit`. Finished: every level of the story was completed (never
  // with `loop`); GaveUp: a level took longer than the limit.
  Status BeforeFrame(World& world, const Emit& emit);

  // One record a level of the story, by level index; levels not reached yet included.
  const std::vector<AutoplayLevelResult>& Results() const { return results_; }
  bool AllFinished() const;
  // The run went wrong: the bot gave up, or (without `loop`) a level was left unfinished.
  // A loop cut short by the run's own limits is no failure.
  bool Failed() const { return status_ == Status::GaveUp || (!options_.loop && !AllFinished()); }
  // The results as a table: a header, then one line a level.
  std::string Table() const;

 private:
  struct Target {
    glm::vec3 point{0};
    std::string what;  // for the give-up line: "the guide path's corner (3, 40)"
    bool found = false;
  };

  void Attach(World& world);
  void OnSceneLoaded(World& world, const Emit& emit);
  void Account(World& world);
  AutoplayLevelResult& Record(int level);
  AutoplayLevelResult* Current();

  // The UI, a few times a second: the first thing worth pressing.
  void Think(World& world, const Emit& emit);
  bool OnCompleteScreen(World& world, const std::vector<ClickTarget>& targets, const Emit& emit);
  bool PressHandMarked(World& world, const std::vector<ClickTarget>& targets, const Emit& emit);
  bool PressPanelButton(UiSystem& ui, const std::vector<ClickTarget>& targets, const Emit& emit);
  bool PressLevelCard(UiSystem& ui, const std::vector<ClickTarget>& targets, const Emit& emit);
  bool PressInPlay(World& world, UiSystem& ui, const std::vector<ClickTarget>& targets, const Emit& emit);
  bool PressCommand(UiSystem& ui, const std::vector<ClickTarget>& targets, const std::string& command,
                    const Emit& emit);
  bool PressTarget(UiSystem& ui, const ClickTarget& target, const Emit& emit);
  void Scan(World& world);

  // The level being played (its root object), and the hint step the bot is on; null when none.
  static const Object* LevelRoot();
  const AutoplayStep* Step() const;

  // The joystick and the camera, every frame of play.
  void Steer(World& world, const Emit& emit);
  Target CurrentTarget(World& world, const AnimalController& animal);
  void RunHint(World& world, const AnimalController& animal, Target& target);
  glm::vec2 Unstick(World& world, const glm::vec3& position, glm::vec2 direction, const Emit& emit);
  // Where water crosses the way ahead, metres from the animal; -1: none (end -1: beyond the look).
  struct WaterAhead {
    float start = -1;
    float end = -1;
  };
  WaterAhead LookForWater(World& world, const AnimalController& animal, glm::vec2 direction) const;
  // Turns `direction` along the edge of thorns or water a step ahead (not water about to be jumped).
  glm::vec2 Avoid(const glm::vec3& position, glm::vec2 direction, bool jumpingWater) const;
  void PushStick(World& world, glm::vec2 stick, const Emit& emit);
  void ReleaseStick(const Emit& emit);
  // Drags the camera area while the view is more than `startDegrees` off `wantedYaw`, until within `stopDegrees`.
  void TurnCamera(World& world, float wantedYaw, const Emit& emit, float startDegrees, float stopDegrees);
  // Turns the view until `object` shows where a tap reaches the world, then taps it. True once tapped.
  bool AimAndTap(World& world, const Object& object, const glm::vec3& from, const Emit& emit);
  void ReleaseDrag(const Emit& emit);
  bool PressJump(World& world, const Emit& emit);
  // Ground within a drop a step ahead of the animal along `direction`.
  bool GroundAhead(World& world, const AnimalController& animal, glm::vec2 direction) const;

  void Tap(glm::vec2 point, const Emit& emit);
  void Say(World& world, const std::string& line) const;
  void GiveUp(World& world, const std::string& why);

  AutoplayOptions options_;
  InputScript::Projector projector_;
  World* world_ = nullptr;
  int sceneToken_ = 0;
  bool sceneLoaded_ = true;  // the first scene counts as loaded
  Status status_ = Status::Playing;

  // --- the story ---
  std::vector<AutoplayLevelResult> results_;
  int levelCount_ = 0;     // the level records of the gameplay scene, once seen
  int level_ = -1;         // the level being played; -1 outside the gameplay scene
  float cashAtStart_ = 0;  // stored cash when the current level was first entered
  int round_ = 1;
  double idleSince_ = 0;   // real time since which nothing was pressed outside play

  // --- timing (world real time) ---
  double settleUntil_ = 0;   // after a scene load, let it show before pressing anything
  double nextThink_ = 0;
  double completeSince_ = -1;  // when the complete screen showed
  float completeCash_ = -1;    // the cash counter then, to see the payout come to rest
  double cashStillSince_ = 0;

  // --- what is on the screen (scanned a few times a second) ---
  std::vector<Ref<Joystick>> sticks_;
  std::vector<Ref<CameraDragArea>> dragAreas_;
  std::vector<Ref<PathDrawScript>> paths_;
  std::vector<Ref<Button>> nextButtons_;  // the complete screen's
  std::vector<Ref<BoxCollider>> hazards_;  // thorn bushes and water
  bool panelOpen_ = false;   // something to press besides the controls: the animal stands still
  bool inPlay_ = false;
  bool rewardTaken_ = false;  // the task reward panel's reward was pressed while it shows

  // --- fingers ---
  bool tapHeld_ = false;
  glm::vec2 tapPoint_{0};
  Ref<Joystick> stickHeld_;
  bool stickDown_ = false;
  glm::vec2 stickCentre_{0};
  bool dragHeld_ = false;
  glm::vec2 dragStart_{0};
  glm::vec2 dragPoint_{0};
  double dragUntil_ = 0;   // a tutorial gesture drags for a moment

  // --- movement ---
  std::size_t hint_ = 0;        // the next hint step of the level
  double hintSince_ = 0;        // game time the current step began
  bool leapDone_ = false;
  double jumpAgainAt_ = 0;
  std::vector<glm::vec3> route_;  // the way to a target whose guide path is not shown
  double nextRoute_ = 0;          // game time of the next look for it    // game time before which no second jump over water is pressed
  bool runPressed_ = false;
  glm::vec3 checkPosition_{0};  // where the animal was at the last progress check
  double nextCheck_ = 0;        // game time of the next progress check
  int stuck_ = 0;               // checks in a row without progress
  double sidestepUntil_ = 0;
  float sidestepSign_ = 1;
  std::string lastTarget_ = "nothing yet";
  std::string lastSaid_;  // the last prompt or instruction shown
  glm::vec3 lastPosition_{0};
};

}  // namespace jp
