// The autoplay bot: what it looks at, what it presses, how it steers.
#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/AutoplayHints.h"
#include "engine/animal/AnimalController.h"
#include "engine/animal/CameraDragArea.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Water.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/guidance/PathDrawScript.h"
#include "game/missions/ThornBush.h"
#include "game/play/GameManager.h"
#include "game/progress/PlayerPrefsManager.h"

namespace jp {
namespace {

// Dialogs that stand between the player and the game, in the order a player
// deals with them: each is closed or answered before anything under it.
constexpr const char* kDialogCommands[] = {
    "BackFromSettings",      // the settings open by themselves on the very first start
    "CollectOfflineReward",  // the welcome-back reward
    "CloseRateUsPanel",
    "StartPathAd",  // the guide-path offer: yes, show the way
    "ClosePathAdsPanel",
    "BackFromNotEnoughPanel",
    "HideLeaderBoardAtLevelComplete",
    "RaceContinue",  // the race's finishing table: go on with the level
    "Continue",      // the break's card
    "SkipCutScene",
    "LevelDescriptionPlay",
    "CloseActionPanel",  // an instruction, read
    "TaskRewardCoins",   // the task reward: taken once, then the panel closed
    "CloseTaskRewardPanel",
    "RespawnPlayer",
    "Resume",   // paused (the window lost the focus): play on, before the pause screen's Restart
    "Restart",  // the game-over screen
};
// The way from the menu to a level, when no hand shows another.
constexpr const char* kMenuCommands[] = {"Play", "NextOfCharacterSelection"};

constexpr double kThinkEvery = 0.2;       // real seconds between looks at the UI
constexpr double kSettle = 0.4;           // real seconds a new scene shows before the bot presses
constexpr double kIdleLimit = 60;         // real seconds outside play with nothing to press
constexpr double kPayoutAtLeast = 2;      // real seconds on the complete screen before going on
constexpr double kPayoutQuiet = 1;        // ... and the cash counter still for this long
constexpr double kPayoutAtMost = 10;
constexpr double kCheckEvery = 1.5;       // game seconds between progress checks
constexpr float kProgress = 0.6f;         // metres the animal must make between checks
constexpr float kCornerReached = 0.6f;    // metres: a guide path corner this close is passed
constexpr double kRouteEvery = 0.5;       // game seconds between looks for the way to a target without a line
constexpr float kCameraStart = 50, kCameraStop = 15;  // degrees between the view and the way
constexpr float kWaterLook = 5, kWaterStep = 0.2f;  // metres of the way ahead looked at for water
constexpr float kJumpReach = 2.6f;        // metres of water a running jump clears from its edge
constexpr float kTakeOff = 0.8f;          // metres before the water's edge the jump is pressed
constexpr float kTapAside = 25;           // degrees the view turns past an object to tap it clear of the HUD
constexpr float kDragStep = 12;           // pixels a frame the camera finger moves
constexpr float kDragReach = 360;         // pixels one camera drag goes before the finger lifts

glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

glm::vec2 Centre(const RectTransform& rect) {
  const auto& c = rect.ScreenCorners();
  return (c[0] + c[1] + c[2] + c[3]) * 0.25f;
}

// Signed shortest turn from `from` to `to`, degrees in (-180, 180].
float Turn(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

float YawOfFlat(glm::vec2 d) { return glm::degrees(std::atan2(d.x, d.y)); }

bool Sends(const SceneEvent* event, const std::string& command) {
  if (!event) return false;
  for (const EventCall& call : event->Calls()) {
    const std::string* text = std::get_if<std::string>(&call.argument);
    if (text && *text == command && !call.useFiredValue) return true;
    // An operation called without a command, by name ("LeaderBoard.RaceContinue" answers to "RaceContinue").
    const std::string& op = call.operation;
    if (op.size() > command.size() && op.compare(op.size() - command.size(), command.size(), command) == 0 &&
        op[op.size() - command.size() - 1] == '.')
      return true;
  }
  return false;
}

// A marker shown on the object that says "press this now": a child named
// "Hand" or "Marker", or a hand under its "Gesture".
bool HandShown(const Object& object) {
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    const Object* child = object.Child(i);
    if (!child->ActiveInHierarchy()) continue;
    if (child->name == "Hand" || child->name == "Marker") return true;
    if (child->name == "Gesture" && child->Find("Hand") && child->Find("Hand")->ActiveInHierarchy()) return true;
  }
  return false;
}

// A text the game puts up to say what to do: a prompt, an instruction, a lesson.
bool IsInstruction(const Object& o) {
  for (const Object* a = o.Parent(); a; a = a->Parent()) {
    if (a->GetComponent<Button>()) return false;  // a button's caption
    if (a->name == "PromptMessage" || a->name == "TaskInstructionPanel" || a->name == "StepsDescriptionPanel" ||
        a->name == "LevelDescriptionPanel")
      return true;
  }
  return false;
}

std::string Point(const glm::vec3& p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  return text;
}

// Whether `point` lies over the box (seen from above), grown by `margin` metres.
bool OverBox(const BoxCollider& box, const glm::vec3& point, float margin) {
  const Object& o = box.GetObject();
  const glm::vec3 local = glm::vec3(glm::inverse(o.WorldMatrix()) * glm::vec4(point, 1)) - box.center;
  const glm::vec3 scale = glm::max(glm::abs(o.LossyScale()), glm::vec3(1e-3f));
  const glm::vec3 half = box.size * 0.5f + glm::vec3(margin) / scale;
  return std::fabs(local.x) <= half.x && std::fabs(local.z) <= half.z;
}

// Water: a zone tagged "Water", or one whose surface shows on a child.
bool IsWater(const Object& o) {
  if (o.tag == "Water") return true;
  for (std::size_t i = 0; i < o.ChildCount(); ++i)
    if (o.Child(i)->GetComponent<Water>()) return true;
  return false;
}

float StoredCash() { return PlayerPrefsManager::Store() ? PlayerPrefsManager::totalCash() : 0; }

}  // namespace

Autoplay::Autoplay(AutoplayOptions options) : options_(options) {}

Autoplay::~Autoplay() {
  if (world_ && sceneToken_) world_->Unsubscribe(sceneToken_);
}

void Autoplay::Attach(World& world) {
  world_ = &world;
  sceneToken_ = world.SubscribeSceneLoaded([this](Scene&, LoadMode) { sceneLoaded_ = true; });
}

bool Autoplay::AllFinished() const {
  if (results_.empty()) return false;
  return std::all_of(results_.begin(), results_.end(), [](const AutoplayLevelResult& r) { return r.finished; });
}

std::string Autoplay::Table() const {
  std::ostringstream out;
  char line[160];
  std::snprintf(line, sizeof line, "%-6s %-12s %10s %10s %9s %7s %6s\n", "level", "result", "game time", "real time",
                "cash won", "deaths", "falls");
  out << line;
  for (const AutoplayLevelResult& r : results_) {
    const char* result = r.finished ? "finished" : r.reached ? "NOT FINISHED" : "not reached";
    std::snprintf(line, sizeof line, "%-6d %-12s %9.1fs %9.1fs %9.0f %7d %6d\n", r.level, result, r.gameTime,
                  r.realTime, r.cashWon, r.deaths, r.falls);
    out << line;
  }
  if (results_.empty()) out << "(no level was reached)\n";
  return out.str();
}

void Autoplay::Say(World& world, const std::string& line) const { world.log.Info("autoplay: " + line); }

AutoplayLevelResult& Autoplay::Record(int level) {
  if (level >= static_cast<int>(results_.size())) {
    const int from = static_cast<int>(results_.size());
    results_.resize(static_cast<std::size_t>(level) + 1);
    for (int i = from; i <= level; ++i) results_[static_cast<std::size_t>(i)].level = i;
  }
  return results_[static_cast<std::size_t>(level)];
}

AutoplayLevelResult* Autoplay::Current() { return level_ >= 0 ? &Record(level_) : nullptr; }

void Autoplay::GiveUp(World& world, const std::string& why) {
  if (AutoplayLevelResult* r = Current()) r->why = why;
  Say(world, "gave up: " + why);
  status_ = Status::GaveUp;
}

Autoplay::Status Autoplay::BeforeFrame(World& world, const Emit& emit) {
  if (!world_) Attach(world);
  if (status_ != Status::Playing) return status_;
  const double now = world.time.RealTime();
  // A tap lifts the frame after it went down, as a finger does.
  if (tapHeld_) {
    emit(InputEvent::Pointer(kTapFinger, PointerPhase::Release, tapPoint_));
    tapHeld_ = false;
  }
  if (sceneLoaded_) {
    sceneLoaded_ = false;
    OnSceneLoaded(world, emit);
  }
  Account(world);
  if (status_ != Status::Playing) return status_;
  if (now < settleUntil_) return status_;
  if (now >= nextThink_ && !tapHeld_) {
    nextThink_ = now + kThinkEvery;
    Think(world, emit);
    if (status_ != Status::Playing) return status_;
  }
  Steer(world, emit);
  return status_;
}

void Autoplay::OnSceneLoaded(World& world, const Emit& emit) {
  // The old scene's controls are gone: every finger comes up.
  ReleaseStick(emit);
  ReleaseDrag(emit);
  const double now = world.time.RealTime();
  settleUntil_ = now + kSettle;
  idleSince_ = now;
  completeSince_ = -1;
  hint_ = 0;
  hintSince_ = world.time.GameTime();
  leapDone_ = false;
  runPressed_ = false;
  stuck_ = 0;
  sidestepUntil_ = 0;
  nextCheck_ = 0;
  nextRoute_ = 0;
  route_.clear();
  sticks_.clear();
  dragAreas_.clear();
  paths_.clear();
  const GameManager* gm = GameManager::Instance.Get();
  if (!gm) {
    level_ = -1;
    return;
  }
  levelCount_ = static_cast<int>(gm->LevelManager.size());
  if (levelCount_ > 0) Record(levelCount_ - 1);
  const int level = PlayerPrefsManager::CurrentLevel;
  AutoplayLevelResult& r = Record(level);
  if (!r.reached || level != level_) cashAtStart_ = StoredCash();
  r.reached = true;
  level_ = level;
  Say(world, "level " + std::to_string(level) + " starts");
}

void Autoplay::Account(World& world) {
  AutoplayLevelResult* r = Current();
  if (!r || r->finished) {
    // Outside play only a screen with nothing to press can hold the bot up.
    if (!inPlay_ && world.time.RealTime() - idleSince_ > kIdleLimit) {
      const Scene* scene = world.ActiveScene();
      GiveUp(world, "nothing to press on the screen of scene " + std::to_string(scene ? scene->BuildIndex() : -1) +
                        " for " + std::to_string(static_cast<int>(kIdleLimit)) + " s");
    }
    return;
  }
  r->gameTime += world.time.DeltaTime();
  r->realTime += world.time.UnscaledDeltaTime();
  if (r->realTime > options_.levelTimeLimit) {
    GiveUp(world, "level " + std::to_string(level_) + " not finished after " +
                      std::to_string(static_cast<int>(options_.levelTimeLimit)) + " s: stuck at " +
                      Point(lastPosition_) + " heading for " + lastTarget_ +
                      (lastSaid_.empty() ? std::string() : "; the screen last said \"" + lastSaid_ + "\""));
  }
}

// --- the UI ---

void Autoplay::Scan(World& world) {
  sticks_.clear();
  dragAreas_.clear();
  paths_.clear();
  nextButtons_.clear();
  hazards_.clear();
  world.ForEachObject([&](Object& o) {
    if (Button* b = o.GetComponent<Button>(); b && Sends(&b->onClick, "Next")) nextButtons_.emplace_back(b);
    if (Joystick* j = o.GetComponent<Joystick>()) sticks_.emplace_back(j);
    if (CameraDragArea* d = o.GetComponent<CameraDragArea>()) dragAreas_.emplace_back(d);
    if (PathDrawScript* p = o.GetComponent<PathDrawScript>()) paths_.emplace_back(p);
    if (IsWater(o) || o.GetComponent<ThornBush>())
      if (BoxCollider* box = o.GetComponent<BoxCollider>()) hazards_.emplace_back(box);
    if (const Text* text = o.GetComponent<Text>(); text && o.ActiveInHierarchy() && !text->text.empty() &&
                                                    text->text != lastSaid_ && IsInstruction(o)) {
      lastSaid_ = text->text;
      Say(world, "reads \"" + lastSaid_ + "\"");
    }
  });
}

void Autoplay::Think(World& world, const Emit& emit) {
  UiSystem* ui = world.GetService<UiSystem>();
  if (!ui) return;
  ui->UpdateLayout(world);
  Scan(world);
  const std::vector<ClickTarget> targets = ui->ClickTargets();
  // In play: the level's controls are on the screen (a mission may clear the level's start flag at once).
  inPlay_ = level_ >= 0 && GameManager::Instance &&
            std::any_of(sticks_.begin(), sticks_.end(), [](const Ref<Joystick>& j) { return j && j->GetObject().ActiveInHierarchy(); });
  const bool pressed = OnCompleteScreen(world, targets, emit) || PressPanelButton(*ui, targets, emit);
  panelOpen_ = pressed || completeSince_ >= 0;
  if (pressed || status_ != Status::Playing) {
    idleSince_ = world.time.RealTime();
    return;
  }
  // The CALL button shows when the lion king is needed, whatever else the screen holds.
  for (const ClickTarget& t : targets)
    if (t.object->name == "CallButton" && PressTarget(*ui, t, emit)) {
      idleSince_ = world.time.RealTime();
      return;
    }
  if (PressHandMarked(world, targets, emit) || PressInPlay(world, *ui, targets, emit) ||
      PressLevelCard(*ui, targets, emit)) {
    idleSince_ = world.time.RealTime();
    return;
  }
  for (const char* command : kMenuCommands)
    if (PressCommand(*ui, targets, command, emit)) {
      idleSince_ = world.time.RealTime();
      return;
    }
}

bool Autoplay::PressTarget(UiSystem& ui, const ClickTarget& target, const Emit& emit) {
  if (!target.interactable || tapHeld_) return false;
  // Only what a finger there would really press: nothing may lie on top of it.
  const PointerTarget* wanted =
      target.button ? static_cast<const PointerTarget*>(target.button) : static_cast<const PointerTarget*>(target.toggle);
  if (ui.ElementAt(target.centre).target != wanted) return false;
  Tap(target.centre, emit);
  return true;
}

bool Autoplay::PressCommand(UiSystem& ui, const std::vector<ClickTarget>& targets, const std::string& command,
                            const Emit& emit) {
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    if (Sends(it->clickEvent, command) && PressTarget(ui, *it, emit)) return true;
  return false;
}

bool Autoplay::OnCompleteScreen(World& world, const std::vector<ClickTarget>& targets, const Emit& emit) {
  // The complete screen shows its Next button, pressable or greyed out (the tutorial sends the player home).
  const bool shown = std::any_of(nextButtons_.begin(), nextButtons_.end(), [](const Ref<Button>& b) {
    return b && b->GetObject().ActiveInHierarchy();
  });
  if (!shown) {
    completeSince_ = -1;
    return false;
  }
  const double now = world.time.RealTime();
  const float cash = StoredCash();
  if (completeSince_ < 0) {
    completeSince_ = now;
    completeCash_ = cash;
    cashStillSince_ = now;
  }
  if (cash != completeCash_) {
    completeCash_ = cash;
    cashStillSince_ = now;
  }
  // Let the reward's coins land on the counter first.
  const double showing = now - completeSince_;
  if (showing < kPayoutAtLeast || (now - cashStillSince_ < kPayoutQuiet && showing < kPayoutAtMost)) return true;

  if (AutoplayLevelResult* r = Current(); r && !r->finished) {
    r->finished = true;
    r->cashWon = cash - cashAtStart_;
    Say(world, "level " + std::to_string(level_) + " finished at " + Point(lastPosition_));
    if (AllFinished() && levelCount_ > 0 && static_cast<int>(results_.size()) == levelCount_) {
      if (!options_.loop) {
        status_ = Status::Finished;
        return true;
      }
      Say(world, "round " + std::to_string(round_) + " done\n" + Table());
      ++round_;
      results_.clear();
      Record(levelCount_ - 1);
    }
  }
  UiSystem* ui = world.GetService<UiSystem>();
  // The complete screen's buttons: the hand-marked one, else Next, else Home.
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    if (HandShown(*it->object) && PressTarget(*ui, *it, emit)) return true;
  if (PressCommand(*ui, targets, "Next", emit)) return true;
  PressCommand(*ui, targets, "Home", emit);
  return true;
}

bool Autoplay::PressPanelButton(UiSystem& ui, const std::vector<ClickTarget>& targets, const Emit& emit) {
  const bool rewardShown = std::any_of(targets.begin(), targets.end(), [](const ClickTarget& t) {
    return Sends(t.clickEvent, "CloseTaskRewardPanel") || Sends(t.clickEvent, "TaskRewardCoins");
  });
  if (!rewardShown) rewardTaken_ = false;
  for (const char* command : kDialogCommands) {
    const std::string c = command;
    if (c == "TaskRewardCoins" && rewardTaken_) continue;
    if (!PressCommand(ui, targets, command, emit)) continue;
    if (c == "TaskRewardCoins") rewardTaken_ = true;
    if (AutoplayLevelResult* r = Current()) {
      if (c == "RespawnPlayer") ++r->deaths;
      if (c == "Restart") ++r->falls;
    }
    if (c == "RespawnPlayer" || c == "Restart") {
      if (world_) Say(*world_, c == "Restart" ? "game over: trying again" : "fainted: respawning");
    }
    return true;
  }
  return false;
}

bool Autoplay::PressHandMarked(World& world, const std::vector<ClickTarget>& targets, const Emit& emit) {
  UiSystem& ui = *world.GetService<UiSystem>();
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    if (HandShown(*it->object) && PressTarget(ui, *it, emit)) {
      ReleaseStick(emit);  // a lesson locks the joystick until its control is pressed
      return true;
    }
  // A hand on a touch area asks for a drag there (the camera lesson).
  for (const Ref<CameraDragArea>& ref : dragAreas_) {
    CameraDragArea* area = ref.Get();
    if (!area || !area->IsLive() || !HandShown(area->GetObject()) || dragHeld_) continue;
    const RectTransform* rect = area->GetObject().GetComponent<RectTransform>();
    if (!rect || !rect->LaidOut()) continue;
    ReleaseStick(emit);
    dragStart_ = dragPoint_ = Centre(*rect);
    emit(InputEvent::Pointer(kDragFinger, PointerPhase::Press, dragPoint_));
    dragHeld_ = true;
    dragUntil_ = world.time.RealTime() + 0.5;
    return true;
  }
  return false;
}

bool Autoplay::PressLevelCard(UiSystem& ui, const std::vector<ClickTarget>& targets, const Emit& emit) {
  // The level grid: the furthest level without a lock on its card, as a player going on with the story would.
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    const Object* parent = it->object->Parent();
    if (!parent || parent->name != "LevelsParent") continue;
    const Object* lock = it->object->Find("Lock");
    if (lock && lock->ActiveInHierarchy()) continue;
    if (PressTarget(ui, *it, emit)) return true;
  }
  return false;
}

bool Autoplay::PressInPlay(World& world, UiSystem& ui, const std::vector<ClickTarget>& targets, const Emit& emit) {
  if (!inPlay_) return false;
  // The guide path shows the way; running gets there sooner.
  if (PressCommand(ui, targets, "PathOn", emit)) return true;
  // No path button, no path: ask for the path offer.
  const bool pathShown = std::any_of(paths_.begin(), paths_.end(), [](const Ref<PathDrawScript>& p) {
    return p && p->Line() && p->Line()->GetObject().ActiveInHierarchy();
  });
  if (!pathShown && PressCommand(ui, targets, "ShowPathAdPanel", emit)) return true;
  if (!runPressed_ && PressCommand(ui, targets, "PlayerRun", emit)) {
    runPressed_ = true;
    return true;
  }
  const AutoplayStep* step = Step();
  if (!step || step->kind != AutoplayStep::Kind::Press) return false;
  if (PressCommand(ui, targets, step->target, emit)) {
    ++hint_;
    hintSince_ = world.time.GameTime();
    return true;
  }
  return false;
}

// --- steering ---

const Object* Autoplay::LevelRoot() {
  const GameManager* gm = GameManager::Instance.Get();
  return gm ? gm->CurrentInstantiatedLevel.Get() : nullptr;
}

const AutoplayStep* Autoplay::Step() const {
  const Object* root = LevelRoot();
  const AutoplayHints* hints = root ? root->GetComponent<AutoplayHints>() : nullptr;
  return hints && hint_ < hints->steps.size() ? &hints->steps[hint_] : nullptr;
}

Autoplay::Target Autoplay::CurrentTarget(World& world, const AnimalController& animal) {
  Target t;
  if (const AutoplayStep* step = Step()) {
    t.what = "hint " + std::to_string(hint_ + 1) + " \"" + step->text + "\"";
    RunHint(world, animal, t);
    if (t.found || Step()) return t;  // a step was reached or waits; after the last one the path leads
  }
  const glm::vec2 here = Flat(animal.GetObject().Position());
  for (const Ref<PathDrawScript>& ref : paths_) {
    const PathDrawScript* path = ref.Get();
    const LineRenderer* line = path ? path->Line() : nullptr;
    if (!line || !line->GetObject().ActiveInHierarchy() || line->PositionCount() < 2) continue;
    const std::vector<glm::vec3>& corners = line->Positions();
    std::size_t i = 1;
    while (i + 1 < corners.size() && glm::length(Flat(corners[i]) - here) < kCornerReached) ++i;
    t.point = corners[i];
    t.found = true;
    t.what = "the guide path's corner " + Point(corners[i]) + " towards " + path->GetObject().name;
    return t;
  }
  // No line: the target the screen's edge arrow (or its marker in view) shows, by the way the ground allows.
  for (const Ref<PathDrawScript>& ref : paths_) {
    const PathDrawScript* path = ref.Get();
    if (!path || !path->GetObject().ActiveInHierarchy()) continue;
    const glm::vec3 goal = path->GetObject().Position();
    const double now = world.time.GameTime();
    if (now >= nextRoute_) {
      nextRoute_ = now + kRouteEvery;
      const Navigation* nav = world.GetService<Navigation>();
      if (!nav || nav->CalculatePath(animal.GetObject().Position(), goal, route_) == PathStatus::None) route_.clear();
    }
    std::size_t i = 1;
    while (i + 1 < route_.size() && glm::length(Flat(route_[i]) - here) < kCornerReached) ++i;
    t.point = i < route_.size() ? route_[i] : goal;
    t.found = true;
    t.what = "the target " + path->GetObject().name + " at " + Point(goal) + " (no guide path shown)";
    return t;
  }
  t.what = "no target shown (walking ahead)";
  return t;
}

void Autoplay::RunHint(World& world, const AnimalController& animal, Target& t) {
  const Object* root = LevelRoot();
  if (!root || !Step()) return;
  const AutoplayStep& step = *Step();
  const double now = world.time.GameTime();
  auto next = [&] {
    ++hint_;
    hintSince_ = now;
    leapDone_ = false;
  };
  using K = AutoplayStep::Kind;
  switch (step.kind) {
    case K::Reach:
    case K::Leap:
    case K::Tap: {
      const Object* target = step.point ? nullptr : root->Find(step.target);
      if (!target && !step.point) target = world.FindObject(step.target);
      if (!step.point && (!target || !target->ActiveInHierarchy())) {
        Say(world, "hint \"" + step.text + "\": no such object shown; skipped");
        next();
        return;
      }
      if (step.kind == K::Tap && now - hintSince_ > 10) {
        Say(world, "hint \"" + step.text + "\": could not get the object on the screen to tap; skipped");
        next();
        return;
      }
      // A point of the level: on the ground where the animal is.
      const glm::vec3 at = step.point ? glm::vec3(root->WorldMatrix() * glm::vec4(step.point->x, 0, step.point->y, 1))
                                      : target->Position();
      const float distance = glm::length(Flat(at) - Flat(animal.GetObject().Position()));
      if (step.kind != K::Tap && distance <= step.radius) {
        next();
        return;
      }
      t.point = at;
      t.found = step.kind != K::Tap;
      return;
    }
    case K::Wait:
      if (now - hintSince_ >= step.seconds) next();
      return;
    case K::Press:
      // Pressed by Think; a button that does not show within a while is passed by.
      if (now - hintSince_ > 10) {
        Say(world, "hint \"" + step.text + "\": no such button shown; skipped");
        next();
      }
      return;
  }
}

void Autoplay::Steer(World& world, const Emit& emit) {
  GameManager* gm = GameManager::Instance.Get();
  AnimalController* animal = gm ? gm->ActivePlayer.Get() : nullptr;
  if (dragHeld_ && dragUntil_ > 0) {
    // A tutorial gesture: drag across the area for a moment, then lift.
    dragPoint_.x += kDragStep;
    emit(InputEvent::Pointer(kDragFinger, PointerPhase::Move, dragPoint_));
    if (world.time.RealTime() >= dragUntil_) ReleaseDrag(emit);
    return;
  }
  if (!inPlay_ || panelOpen_ || !animal || animal->IsDead() || world.time.TimeScale() <= 0) {
    ReleaseStick(emit);
    ReleaseDrag(emit);
    return;
  }
  const glm::vec3 position = animal->GetObject().Position();
  lastPosition_ = position;
  Target target = CurrentTarget(world, *animal);
  lastTarget_ = target.what;

  const Camera* camera = FindActiveCamera(world);
  const float cameraYaw = camera ? YawOf(camera->GetObject().Forward()) : 0;
  glm::vec2 direction;
  const AutoplayStep* step = Step();
  if (step && !target.found) {
    // A wait, a press, or a tap: the animal stands.
    ReleaseStick(emit);
    if (step->kind == AutoplayStep::Kind::Tap) {
      const Object* object = LevelRoot()->Find(step->target);
      if (!object) object = world.FindObject(step->target);
      if (object && AimAndTap(world, *object, position, emit)) {
        ++hint_;
        hintSince_ = world.time.GameTime();
      }
    }
    return;
  }
  if (target.found) {
    const glm::vec2 way = Flat(target.point - position);
    direction = glm::length(way) > 1e-3f ? glm::normalize(way) : glm::vec2(0);
  } else {
    const float yaw = glm::radians(cameraYaw);
    direction = {std::sin(yaw), std::cos(yaw)};
  }
  direction = Unstick(world, position, direction, emit);
  // Water across the way that a running jump clears is jumped, at its edge; wider water is gone round.
  const WaterAhead water = LookForWater(world, *animal, direction);
  const bool jumpable = water.start >= 0 && water.end > 0 && water.end - water.start <= kJumpReach;
  // After a fall in, the next tries take off a little earlier, then a little later.
  const AutoplayLevelResult* record = Current();
  constexpr float kTakeOffShift[] = {0, 0.2f, -0.2f};
  const float takeOff = kTakeOff + kTakeOffShift[record ? record->falls % 3 : 0];
  if (jumpable && water.start <= takeOff && animal->IsGrounded() && glm::length(Flat(animal->Velocity())) > 3.5f &&
      world.time.GameTime() >= jumpAgainAt_ && PressJump(world, emit)) {
    jumpAgainAt_ = world.time.GameTime() + 0.5;
    Say(world, "jumps the water at " + Point(position));
  }
  direction = Avoid(position, direction, jumpable);
  // A leap: run at the gap and jump where the ground ends, as a player watching the edge would.
  if (step && step->kind == AutoplayStep::Kind::Leap && !leapDone_ &&
      animal->IsGrounded() && glm::length(Flat(animal->Velocity())) > 1.5f && !GroundAhead(world, *animal, direction))
    leapDone_ = PressJump(world, emit);

  const float yaw = glm::radians(cameraYaw);
  const glm::vec2 forward{std::sin(yaw), std::cos(yaw)};
  const glm::vec2 right{std::cos(yaw), -std::sin(yaw)};
  PushStick(world, {glm::dot(direction, right), glm::dot(direction, forward)}, emit);
  if (glm::length(direction) > 0.1f) TurnCamera(world, YawOfFlat(direction), emit, kCameraStart, kCameraStop);
}

bool Autoplay::AimAndTap(World& world, const Object& object, const glm::vec3& from, const Emit& emit) {
  const float bearing = YawOfFlat(Flat(object.Position() - from));
  std::optional<glm::vec3> p;
  if (projector_) p = projector_(world, object.Position());
  const ScreenSize* screen = world.GetService<ScreenSize>();
  const glm::vec2 size = screen ? glm::vec2(screen->width, screen->height) : glm::vec2(1280, 720);
  const bool onScreen = p && p->z > 0 && p->x > 0 && p->y > 0 && p->x < size.x && p->y < size.y;
  const UiSystem* ui = world.GetService<UiSystem>();
  // A press on a UI element is no tap on the world, except on the camera's drag area (which
  // covers most of the screen): a press there that lifts without dragging goes through.
  const Object* element = onScreen && ui ? ui->ElementAt(glm::vec2(*p)).element : nullptr;
  const bool covered = element && !element->GetComponent<CameraDragArea>();
  if (!onScreen || covered) {
    // Look past the object, so that it shows in the open left part of the screen.
    TurnCamera(world, bearing + (covered ? kTapAside : 0), emit, kCameraStop, kCameraStop / 2);
    return false;
  }
  if (tapHeld_ || dragHeld_) {
    ReleaseDrag(emit);
    return false;
  }
  Tap(glm::vec2(*p), emit);
  return true;
}

glm::vec2 Autoplay::Unstick(World& world, const glm::vec3& position, glm::vec2 direction, const Emit& emit) {
  const double now = world.time.GameTime();
  if (now >= nextCheck_) {
    if (nextCheck_ > 0 && glm::length(Flat(position - checkPosition_)) < kProgress) {
      ++stuck_;
      // First hop over whatever is in the way, then step aside, each side in turn.
      if (stuck_ % 2 == 1) {
        PressJump(world, emit);
      } else {
        sidestepSign_ = -sidestepSign_;
        sidestepUntil_ = now + 1.0;
      }
    } else {
      stuck_ = 0;
    }
    checkPosition_ = position;
    nextCheck_ = now + kCheckEvery;
  }
  if (now < sidestepUntil_) {
    const glm::vec2 side{-direction.y * sidestepSign_, direction.x * sidestepSign_};
    return glm::normalize(side + direction * 0.2f);
  }
  return direction;
}

Autoplay::WaterAhead Autoplay::LookForWater(World& world, const AnimalController& animal, glm::vec2 direction) const {
  WaterAhead water;
  Physics* physics = world.GetService<Physics>();
  if (!physics || glm::length(direction) < 1e-3f) return water;
  const glm::vec3 from = animal.GetObject().Position();
  QueryFilter filter;
  filter.ignore = &animal.GetObject();
  for (float d = 0; d <= kWaterLook; d += kWaterStep) {
    const glm::vec3 p = from + glm::vec3(direction.x, 0, direction.y) * d;
    bool wet = false;
    for (const Ref<BoxCollider>& ref : hazards_) {
      const BoxCollider* box = ref.Get();
      if (!box || !box->IsLive() || !IsWater(box->GetObject()) || !OverBox(*box, p, 0)) continue;
      // A stone or a bank above the water's surface is dry footing.
      const float surface = box->GetObject().Position().y + (box->center.y + box->size.y * 0.5f) * box->GetObject().LossyScale().y;
      RaycastHit hit;
      wet = !physics->Raycast(Ray{glm::vec3(p.x, surface + 2, p.z), glm::vec3(0, -1, 0)}, 4, hit, filter) ||
            hit.point.y < surface - 0.05f;
      if (wet) break;
    }
    if (wet && water.start < 0) water.start = d;
    if (!wet && water.start >= 0) {
      water.end = d;
      return water;
    }
  }
  return water;  // still wet at the end of the look: wider than any jump
}

glm::vec2 Autoplay::Avoid(const glm::vec3& position, glm::vec2 direction, bool jumpingWater) const {
  if (glm::length(direction) < 1e-3f) return direction;
  constexpr float kLookAhead = 1.2f, kMargin = 0.6f;  // metres
  const glm::vec3 ahead = position + glm::vec3(direction.x, 0, direction.y) * kLookAhead;
  for (const Ref<BoxCollider>& ref : hazards_) {
    const BoxCollider* box = ref.Get();
    if (!box || !box->IsLive() || !OverBox(*box, ahead, kMargin)) continue;
    if (jumpingWater && IsWater(box->GetObject())) continue;
    // Thorns or water ahead: go along their edge, on the side away from their middle.
    const glm::vec3 middle = glm::vec3(box->GetObject().WorldMatrix() * glm::vec4(box->center, 1));
    glm::vec2 side{-direction.y, direction.x};
    if (glm::dot(side, Flat(position - middle)) < 0) side = -side;
    return glm::normalize(side + direction * 0.25f);
  }
  return direction;
}

bool Autoplay::GroundAhead(World& world, const AnimalController& animal, glm::vec2 direction) const {
  Physics* physics = world.GetService<Physics>();
  if (!physics) return true;
  constexpr float kAhead = 1.0f, kDrop = 1.5f;  // metres
  const glm::vec3 from = animal.GetObject().Position() + glm::vec3(direction.x, 0, direction.y) * kAhead +
                         glm::vec3(0, 0.5f, 0);
  QueryFilter filter;
  filter.ignore = &animal.GetObject();
  RaycastHit hit;
  return physics->Raycast(Ray{from, glm::vec3(0, -1, 0)}, 0.5f + kDrop, hit, filter);
}

bool Autoplay::PressJump(World& world, const Emit& emit) {
  UiSystem* ui = world.GetService<UiSystem>();
  if (!ui || tapHeld_) return false;
  const std::vector<ClickTarget> targets = ui->ClickTargets();
  return PressCommand(*ui, targets, "PlayerJump", emit);
}

void Autoplay::PushStick(World& world, glm::vec2 stick, const Emit& emit) {
  Joystick* live = nullptr;
  for (const Ref<Joystick>& ref : sticks_)
    if (Joystick* j = ref.Get(); j && j->IsLive()) live = j;
  if (!live || glm::length(stick) < 1e-3f) {
    ReleaseStick(emit);
    return;
  }
  const RectTransform* rect = live->GetObject().GetComponent<RectTransform>();
  if (!rect || !rect->LaidOut()) return;
  if (!stickDown_ || stickHeld_.Get() != live) {
    ReleaseStick(emit);
    stickCentre_ = Centre(*rect);
    emit(InputEvent::Pointer(kStickFinger, PointerPhase::Press, stickCentre_));
    stickHeld_ = live;
    stickDown_ = true;
  }
  if (glm::length(stick) > 1) stick = glm::normalize(stick);
  const float reach = live->radius * rect->ScreenScale() * 0.98f;
  emit(InputEvent::Pointer(kStickFinger, PointerPhase::Move, stickCentre_ + stick * reach));
  (void)world;
}

void Autoplay::ReleaseStick(const Emit& emit) {
  if (!stickDown_) return;
  emit(InputEvent::Pointer(kStickFinger, PointerPhase::Release, stickCentre_));
  stickDown_ = false;
  stickHeld_ = nullptr;
}

void Autoplay::TurnCamera(World& world, float wantedYaw, const Emit& emit, float startDegrees, float stopDegrees) {
  const Camera* camera = FindActiveCamera(world);
  if (!camera) return;
  const float error = Turn(YawOf(camera->GetObject().Forward()), wantedYaw);
  if (!dragHeld_) {
    if (std::fabs(error) < startDegrees || tapHeld_) return;
    // The HUD's own touch area, not a tutorial lesson's.
    for (const Ref<CameraDragArea>& ref : dragAreas_) {
      CameraDragArea* area = ref.Get();
      if (!area || !area->IsLive() || HandShown(area->GetObject())) continue;
      const RectTransform* rect = area->GetObject().GetComponent<RectTransform>();
      if (!rect || !rect->LaidOut()) continue;
      dragStart_ = dragPoint_ = Centre(*rect);
      emit(InputEvent::Pointer(kDragFinger, PointerPhase::Press, dragPoint_));
      dragHeld_ = true;
      dragUntil_ = 0;
      return;
    }
    return;
  }
  if (std::fabs(error) < stopDegrees || std::fabs(dragPoint_.x - dragStart_.x) > kDragReach) {
    ReleaseDrag(emit);
    return;
  }
  dragPoint_.x += error > 0 ? kDragStep : -kDragStep;
  emit(InputEvent::Pointer(kDragFinger, PointerPhase::Move, dragPoint_));
}

void Autoplay::ReleaseDrag(const Emit& emit) {
  if (!dragHeld_) return;
  emit(InputEvent::Pointer(kDragFinger, PointerPhase::Release, dragPoint_));
  dragHeld_ = false;
  dragUntil_ = 0;
}

void Autoplay::Tap(glm::vec2 point, const Emit& emit) {
  emit(InputEvent::Pointer(kTapFinger, PointerPhase::Press, point));
  tapHeld_ = true;
  tapPoint_ = point;
}

}  // namespace jp
