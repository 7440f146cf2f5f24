// The level play controller.
#include "game/play/GameManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string_view>

#include "engine/animal/AnimalController.h"
#include "engine/animal/FollowRig.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/World.h"
#include "engine/device/AppFocus.h"
#include "engine/device/UrlOpener.h"
#include "engine/input/Input.h"
#include "engine/device/Vibration.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "game/play/PromptToast.h"
#include "game/play/SharedCommands.h"
#include "game/play/Switch.h"
#include "game/play/UiManager.h"
#include "game/progress/PlayerPrefsManager.h"

namespace jp {

// Drives one level from creation to its end. OnCreate reads the level record, places the level and
// the animal, and opens either the description panel or cut scene 0; the LevelDescriptionPlay
// command then sets started_, which InPlay needs. Buttons and keys arrive as text through
// ButtonsClicked and run from the Commands table. The animal's health listener feeds the bar, the
// hurt effects and PlayerDeath, and the RespawnPlayer reward leads back to SpawnPlayer.
// LevelComplete and LevelFailed share ending_, so the first to start decides the outcome, unless
// SkipLevel reopens a failed level.
Ref<GameManager> GameManager::Instance;

namespace {
constexpr int kClickVibrationMs = 45;
constexpr float kRewardStay = 4;
constexpr int kHurtVibrationMs = 120;
constexpr float kAnimalReach = 0.6f;  // metres: the body that must be clear of every hazard
constexpr float kSafeStep = 0.5f;     // metres between the rings searched for a safe point
constexpr float kSafeSearch = 12;     // metres: the farthest ring
constexpr float kHurtFlashAlpha = 0.45f;
constexpr float kHurtFlashSeconds = 0.45f;
constexpr float kHurtShakeSeconds = 0.4f;
constexpr float kHurtShakeDegrees = 14;
}  // namespace

// --- shared feedback ---

void GameManager::PlayNamedSound(World& world, const std::string& name) {
  if (AudioPlayer* audio = world.GetService<AudioPlayer>()) audio->PlaySound(name);
}

void GameManager::ClickFeedback(World& world) {
  PlayNamedSound(world, "Button");
  if (PlayerPrefsManager::vibration())
    if (Vibration* vib = world.GetService<Vibration>()) vib->Vibrate(kClickVibrationMs);
}

// --- stored integer properties ---

int GameManager::StoredInt(const char* key) const {
  SettingsStore* store = PlayerPrefsManager::Store();
  return store ? store->GetInt(key, 0) : 0;
}

void GameManager::StoreInt(const char* key, int value) {
  if (SettingsStore* store = PlayerPrefsManager::Store()) store->SetInt(key, value);
}

// Maps the stored number, which may run past the level count, to a zero-based index: with 10
// levels, a stored 13 gives 13 % 10 - 1 = 2. A remainder of 0 gives -1, so a caller must check the
// result before indexing with it.
int GameManager::currentLevel() const {
  const int levels = static_cast<int>(LevelManager.size());
  const int stored = StoredInt("currentLevel");
  // C++'s % keeps the dividend's sign, as the stored property needs; no levels: no remainder to take.
  return (levels > 0 ? stored % levels : stored) - 1;
}
void GameManager::SetcurrentLevel(int value) { StoreInt("currentLevel", value); }
int GameManager::chestPercentage() const { return StoredInt("chestPercentage"); }
void GameManager::SetchestPercentage(int value) { StoreInt("chestPercentage", value); }
int GameManager::offlineReward() const { return StoredInt("HealthPlayer"); }
void GameManager::SetofflineReward(int value) { StoreInt("HealthPlayer", value); }
int GameManager::PowerPlayer() const { return StoredInt("PowerPlayer"); }
void GameManager::SetPowerPlayer(int value) { StoreInt("PowerPlayer", value); }

// --- creation ---

const LevelManager* GameManager::CurrentLevelData() const {
  const int level = PlayerPrefsManager::CurrentLevel;
  // Guards both the index and the record: an out-of-range level or an empty slot warns once and
  // yields null, which OnCreate takes as the sign to stop.
  if (level < 0 || level >= static_cast<int>(LevelManager.size()) || !LevelManager[level]) {
    GetLog().WarningOnce("level-data", "object " + GetObject().Path() + ", field LevelManager: no level record " +
                                           std::to_string(level));
    return nullptr;
  }
  return LevelManager[level].get();
}

// The order matters: LevelCount is set before CurrentLevel is read, the level is placed before the
// animal, and the cut-scene switcher is found before ShowCutScene is asked for. Without a level
// record the method stops early, with the label and the fade panel set but no level, animal or
// leader board.
void GameManager::OnCreate() {
  Instance = this;
  // Progress read from the store stays within the levels there are.
  PlayerPrefsManager::LevelCount = static_cast<std::int32_t>(LevelManager.size());
  World& world = GetWorld();
  world.time.SetTimeScale(1);
  if (Vibration* vib = world.GetService<Vibration>()) vib->Init();
  IsActivatePlayerCamera(false);
  ShowFadePanel(true);
  GetLog().Info("Current level start : " + std::to_string(PlayerPrefsManager::CurrentLevel));
  UiManager* ui = Require(uiManager, *this, "uiManager");
  if (ui)
    if (Text* label = Require(ui->gamePlay.levelCounterText, *ui, "gamePlay.levelCounterText"))
      label->SetText("Level : " + std::to_string(PlayerPrefsManager::CurrentLevel + 1));
  // The jp:: is needed: inside the class the member list LevelManager hides the type of the same
  // name.
  const jp::LevelManager* level = CurrentLevelData();
  if (!level) return;
  totalTarget = level->totalTarget;
  if (level->levelPreb) CurrentInstantiatedLevel = world.Instantiate(*level->levelPreb);
  SpawnPlayer(PlayerPrefsManager::SelectedCharacterIndex);
  if (ui)
    if (Text* description = Require(ui->LevelDescriptionText, *ui, "LevelDescriptionText"))
      description->SetText(level->LevelDescription);
  // A level that brings its own cut scenes uses its own switcher before the scene's.
  Object* content = CurrentInstantiatedLevel.Get();
  CutScenes* own = content ? content->GetComponentInChildren<CutScenes>() : nullptr;
  cutSceneManager = own ? own : world.FindFirst<CutScenes>();
  if (!level->IsCutSceneEnableAtStartUp) {
    if (ui) SetActive(ui->LevelDescriptionPanel, true, *ui, "LevelDescriptionPanel");
  } else if (cutSceneManager) {
    StartRoutine(ShowCutScene(0, 0.5f));
  }
  if (RaceBoard* board = Require(leaderBoard, *this, "leaderBoard")) board->Initiallize();
}

void GameManager::OnFirstRun() {
  if (AudioPlayer* audio = GetWorld().GetService<AudioPlayer>()) audio->PlayMusic("Music");
  if (AppFocus* focus = GetWorld().GetService<AppFocus>()) {
    // The callback holds a Ref instead of this, so a notice that comes after the manager has gone
    // does nothing; focusToken_ lets OnDestroyed drop the subscription.
    Ref<GameManager> self(this);
    focusToken_ = focus->Subscribe([self](bool inForeground) {
      if (GameManager* gm = self.Get(); gm && !inForeground) gm->PauseForBackground();
    });
  }
}

void GameManager::OnDestroyed() {
  if (AppFocus* focus = GetWorld().GetService<AppFocus>(); focus && focusToken_) focus->Unsubscribe(focusToken_);
}

namespace {
bool IsOn(const Ref<Object>& o) { return o && o->ActiveInHierarchy(); }
}  // namespace

// The shared test for whether the player may act: the animal's input gate, the pause and back keys
// and the food hunt's eat key ask it. It needs a started level with no ending, running time,
// visible controls, no cut scene and none of the listed panels open. A new panel that should block
// input belongs in that list.
bool GameManager::InPlay() const {
  const UiManager* ui = uiManager.Get();
  if (!started_ || ending_ != Ending::None || !ui || GetWorld().time.TimeScale() <= 0) return false;
  const LevelTutorial* tutorial = tutorialGamePlay.Get();
  // During the tutorial the gameplay panel may be off while the lesson shows its own controls, so
  // either one counts.
  if (!IsOn(ui->gamePlay.GamePlaypanel) && !(tutorial && tutorial->ControlsShown())) return false;
  if (CutSceneShowing()) return false;
  for (const Ref<Object>* panel :
       {&ui->levelPaused.PausedPanel, &ui->gamePlay.SettingsPanel, &ui->RateUsPanel, &ui->RespawnPanel,
        &ui->AdPopUp.PathAdpanel, &ui->AdPopUp.TaskCompleteRewardPanel, &ui->LevelDescriptionPanel,
        &ui->levelComplete.panel, &ui->levelFailed.panel})
    if (IsOn(*panel)) return false;
  return true;
}

void GameManager::OnFrame() {
  const Input* input = GetWorld().GetService<Input>();
  UiManager* ui = uiManager.Get();
  if (!input || !ui) return;
  const bool pause = input->GetActionDown("Pause");
  const bool back = input->GetActionDown("Back");
  if (!pause && !back) return;
  // Back closes one thing per press: settings, then the rating panel, then the pause panel. If
  // settings and pause are both open, testing PausedPanel first would resume the game with the
  // settings still showing. The pause key alone skips the first two tests.
  if (back && IsOn(ui->gamePlay.SettingsPanel)) ButtonsClicked("BackFromSettings");
  else if (back && IsOn(ui->RateUsPanel)) ButtonsClicked("CloseRateUsPanel");
  else if (IsOn(ui->levelPaused.PausedPanel)) ButtonsClicked("Resume");
  // Back pauses only where the pause key may (the tutorial keeps pausing shut).
  else if (InPlay() && !input->IsActionLocked("Pause")) ButtonsClicked("GamePause");
}

// Stops time directly instead of sending GamePause, so no click sound or vibration comes with it
// as the app leaves the foreground.
void GameManager::PauseForBackground() {
  // Only a level in play pauses; a menu, a cut scene or an end screen stays as it is.
  UiManager* ui = uiManager.Get();
  if (!started_ || ending_ != Ending::None || !ui) return;
  if (IsOn(ui->levelComplete.panel) || IsOn(ui->levelFailed.panel) || IsOn(ui->levelPaused.PausedPanel)) return;
  GetWorld().time.SetTimeScale(0);
  SetActive(ui->levelPaused.PausedPanel, true, *ui, "levelPaused.PausedPanel");
}

// --- the player's animal ---

void GameManager::SpawnPlayer(int index) {
  World& world = GetWorld();
  Object* spawned = nullptr;
  // With an animal active in the scene this is a swap: the index must name a template, or the old
  // animal stays. Without one, a negative index falls back to 0, and the new animal appears where
  // its template puts it.
  if (AnimalController* old = ActivePlayer.Get(); old && old->GetObject().ActiveInHierarchy()) {
    if (index < 0 || index >= static_cast<int>(AllPlayers.size()) || !AllPlayers[index]) {
      GetLog().Warning("object " + GetObject().Path() + ", field AllPlayers: no player template " + std::to_string(index));
      return;
    }
    Object& oldObject = old->GetObject();
    // In place, unless the place is what killed it: then beside it.
    spawned = world.Instantiate(*AllPlayers[index], SafeRespawnPoint(oldObject.Position(), oldObject),
                                oldObject.Rotation());
    world.Destroy(&oldObject);
  } else {
    const int i = std::max(index, 0);
    if (i >= static_cast<int>(AllPlayers.size()) || !AllPlayers[i]) {
      GetLog().Warning("object " + GetObject().Path() + ", field AllPlayers: no player template " + std::to_string(i));
      return;
    }
    spawned = world.Instantiate(*AllPlayers[i]);
  }
  if (!spawned) return;
  ActivePlayer = spawned->GetComponent<AnimalController>();
  // Cleared here so that the next drop to zero health can start PlayerDeath again.
  IsPlayerDead = false;
  if (AnimalController* animal = ActivePlayer.Get()) {
    if (!RespawnState.empty()) animal->startState = RespawnState;
    // Keys and sticks steer the animal in play only, not behind a cut scene, a panel or an end screen.
    animal->playerInputGate = [self = Ref<GameManager>(this)] { return self && self->InPlay(); };
    // The spawned animal is not part of the scene file, so the scene cannot wire
    // its health to the HUD: the controller does, and runs the death check.
    Ref<GameManager> self(this);
    // Taken before the listener is added, so the first change is compared with the animal's real
    // starting health.
    shownHealth_ = animal->Health().value;
    // Each change moves the bar, then is compared with the last shown value: 100 to 80 sets off
    // the hurt effects, 80 to 100 just fills the bar. shownHealth_ is updated after that
    // comparison, and the death check comes last, so a fatal blow flashes too.
    animal->Health().onChanged.AddListener([self](const Argument& value) {
      GameManager* gm = self.Get();
      if (!gm) return;
      const float health = ArgAs<float>(value);
      if (UiManager* ui = gm->uiManager.Get())
        if (Slider* bar = ui->gamePlay.healthBar.Get()) bar->SetValue(health);
      if (health < gm->shownHealth_) gm->ShowHurt();
      gm->shownHealth_ = health;
      gm->PlayerHealthSliderChange();
    });
    if (UiManager* ui = uiManager.Get())
      if (Slider* bar = ui->gamePlay.healthBar.Get()) {
        // Maximum first, so the value lands on the new animal's scale.
        bar->maxValue = animal->Health().maximum;
        bar->SetValueWithoutNotify(animal->Health().value);
      }
    // The follow rig and the guide path find the new animal through the controller.
    if (Object* rig = PlayerThirdPersonCMCamera.Get())
      if (FollowRig* follow = rig->GetComponent<FollowRig>()) follow->target = spawned;
  } else {
    GetLog().Warning("player template " + spawned->name + " carries no AnimalController");
  }
}

namespace {
// The object, or one it belongs to, carries a hazard.
bool IsHazard(const Object& object) {
  // Walks from the collider's object up to the root, so a hazard whose collider sits on a child is
  // still found. Hazard is a separate base beside Component, as in ThornBush, which is why
  // dynamic_cast is needed.
  for (const Object* o = &object; o; o = o->Parent())
    for (std::size_t i = 0; i < o->ComponentCount(); ++i)
      if (dynamic_cast<const Hazard*>(o->ComponentAt(i))) return true;
  return false;
}
}  // namespace

// Looks for a place near the given spot where no hazard touches the animal. The spot itself is
// tried first, then rings of 16 points from 0.5 m to 12 m out, 24 rings in all, so at most 384
// candidates. The nearest ring with a fitting point wins. If nothing fits, or there is no physics
// service, the given spot comes back.
glm::vec3 GameManager::SafeRespawnPoint(const glm::vec3& from, const Object& animal) {
  World& world = GetWorld();
  Physics* physics = world.GetService<Physics>();
  if (!physics) return from;
  QueryFilter filter;
  // A hazard such as ThornBush works through a trigger, so the query must include triggers. The
  // animal being replaced is still in the world and is left out.
  filter.hitTriggers = true;
  filter.ignore = &animal;
  const auto safe = [&](const glm::vec3& feet) {
    // The sphere's centre is raised by its own radius, 0.6 m, so its lowest point rests at the
    // feet and it reaches 1.2 m up.
    physics->OverlapSphere(feet + glm::vec3(0, kAnimalReach, 0), kAnimalReach, overlaps_, filter);
    for (const Collider* c : overlaps_)
      if (IsHazard(c->GetObject())) return false;
    return true;
  };
  if (safe(from)) return from;
  const Navigation* nav = world.GetService<Navigation>();
  constexpr int kDirections = 16;
  for (float radius = kSafeStep; radius <= kSafeSearch; radius += kSafeStep)
    for (int k = 0; k < kDirections; ++k) {
      // Steps of 22.5 degrees: k = 0 lies along +x, k = 4 along +z.
      const float a = glm::two_pi<float>() * static_cast<float>(k) / kDirections;
      glm::vec3 candidate = from + radius * glm::vec3(std::cos(a), 0, std::sin(a));
      // On walkable ground, not in a tree or a wall.
      if (nav && !nav->SamplePosition(candidate, candidate)) continue;
      if (safe(candidate)) return candidate;
    }
  GetLog().Warning("respawn: no safe point within " + std::to_string(static_cast<int>(kSafeSearch)) +
                   " m; the animal comes back where it fell");
  return from;
}

// --- level end ---

Routine GameManager::LevelComplete(float Waite) {
  // Another routine may already have claimed the ending. Setting ending_ before the wait keeps a
  // failure in that gap, or a second goal, from ending the level twice.
  if (ending_ != Ending::None) co_return;
  ending_ = Ending::Completed;
  co_await WaitSeconds(Waite);
  PlayNamedSound(GetWorld(), "GameComplete");
  if (UiManager* ui = Require(uiManager, *this, "uiManager")) StartRoutine(ui->GameComplete(0));
  const int levels = static_cast<int>(LevelManager.size());
  PlayerPrefsManager::LevelCount = levels;
  Log& log = GetLog();
  // The completed count moves only when the level just played equals it. With 10 levels, finishing
  // level 3 at a count of 3 makes both 4; finishing level 9 at 9 gives opened = 10, so play wraps
  // to 0 and the count stays 9. Replaying level 2 at a count of 4 takes the other branch: play
  // moves on to 3 and the count is left alone.
  if (PlayerPrefsManager::CurrentLevel == PlayerPrefsManager::TotalCompletedLevels()) {
    // One write of the final value: a crash between a raised and a clamped write would
    // leave a level open that does not exist.
    const int opened = PlayerPrefsManager::TotalCompletedLevels() + 1;
    PlayerPrefsManager::CurrentLevel += 1;
    log.Info("current level : ", PlayerPrefsManager::CurrentLevel);
    log.Info("TotalCompleted Levels : ", opened);
    // Finishing the last level wraps play to the first and keeps every level open.
    if (opened > levels - 1) PlayerPrefsManager::CurrentLevel = 0;
    PlayerPrefsManager::SetTotalCompletedLevels(std::min(opened, levels - 1));
  } else {
    PlayerPrefsManager::CurrentLevel += 1;
  }
  // The tutorial is carried forward from here: a level finished at step 5 opens step 6, and one
  // finished at step 10 opens step 11.
  if (PlayerPrefsManager::IsTutorialCompleted() == 1) co_return;
  LevelTutorial* tutorial = tutorialGamePlay.Get();
  if (PlayerPrefsManager::TutorialCurrentStep == 5) {
    if (Require(tutorialGamePlay, *this, "tutorialGamePlay")) tutorial->ActivateStep(6);
  } else if (PlayerPrefsManager::TutorialCurrentStep == 10) {
    if (Require(tutorialGamePlay, *this, "tutorialGamePlay")) tutorial->ActivateStep(11);
  }
}

// Has the same guard as LevelComplete but leaves progress untouched, so the same level can be
// played again. InPlay turns false once ending_ is set, before the wait is over.
Routine GameManager::LevelFailed(float Waite) {
  if (ending_ != Ending::None) co_return;
  ending_ = Ending::Failed;
  co_await WaitSeconds(Waite);
  PlayNamedSound(GetWorld(), "LevelFailed");
  if (UiManager* ui = Require(uiManager, *this, "uiManager")) StartRoutine(ui->GameOver(0));
}

// Not a coroutine itself: it hands back the toast's routine, which the caller must start. The text
// goes through promptTexts_.Keep, because message may view a string that is gone before the delay
// has passed.
Routine GameManager::ShowPrompt(std::string_view message, bool IsShowORHidePermanent, bool IsShowAndHide,
                                float delay, float StayTime) {
  UiManager* ui = Require(uiManager, *this, "uiManager");
  Ref<Object> toast = ui ? ui->PromptMessage : Ref<Object>();
  // An instruction due after the level has ended would tell the player to do what no longer can be done.
  return ShowPromptToast(GetWorld(), toast, promptTexts_.Keep(message), PromptModeOf(IsShowORHidePermanent, IsShowAndHide),
                         delay, StayTime, PromptStyle{},
                         PromptGate{Ref<Component>(this), [](const Component& gm) {
                                      return static_cast<const GameManager&>(gm).ending_ == Ending::None;
                                    }});
}

Routine GameManager::ShowCutScene(int index, float delay) {
  co_await WaitSeconds(delay);
  if (CutScenes* cuts = cutSceneManager.Get()) StartRoutine(cuts->EnableCutScene(index));
}

Routine GameManager::FindTargetPath(float delay) {
  co_await WaitSeconds(delay);
  // Tested after the delay, so switching the path off in between cancels the request.
  if (!IsPathEnable) co_return;
  if (GuidePath* path = GetWorld().FindFirst<GuidePath>()) StartRoutine(path->Initialize(0));
}

void GameManager::IsActivatePlayerCamera(bool IsShow) {
  if (Object* rig = PlayerThirdPersonCMCamera.Get()) {
    rig->SetActive(false);  // the off step makes every "on" restart the rig behind the animal
    rig->SetActive(IsShow);
  } else {
    MissingReference(*this, "PlayerThirdPersonCMCamera");
  }
  if (Object* brain = PlayerCMBrain.Get()) {
    if (Camera* camera = brain->GetComponent<Camera>()) camera->SetEnabled(IsShow);
  } else {
    MissingReference(*this, "PlayerCMBrain");
  }
}

void GameManager::ShowFadePanel(bool IsShow) {
  UiManager* ui = Require(uiManager, *this, "uiManager");
  if (!ui) return;
  // Off first, so that switching on starts the panel anew. A false result means there is no panel
  // to switch, and returning then is what allows the direct dereference below.
  if (!SetActive(ui->gamePlay.FadePanel, false, *ui, "gamePlay.FadePanel")) return;
  ui->gamePlay.FadePanel->SetActive(IsShow);
}

void GameManager::ShowLeaderBoardDuringGamePlay(bool IsShow) {
  if (!gameSettings || !gameSettings->IsLeaderBoardEnableDuringGamePlay) return;
  if (RaceBoard* board = Require(leaderBoard, *this, "leaderBoard"))
    SetActive(board->GamePlayPanelObject(), IsShow, *board, "LeaderBoardGamePlayPanel");
}

void GameManager::ShowLeaderBoardAtLevelComplete(bool IsShow) {
  if (!gameSettings || !gameSettings->IsLeaderBoardEnableAtLevelComplete) return;
  RaceBoard* board = Require(leaderBoard, *this, "leaderBoard");
  if (!board) return;
  StartRoutine(board->ShowGameFinishRank());
  SetActive(board->LevelCompletePanelObject(), IsShow, *board, "LeaderBoardLevelCompletePanel");
}

// --- death and respawn ---

void GameManager::PlayerHealthSliderChange() {
  GetLog().Info("Health decrease");
  AnimalController* animal = ActivePlayer.Get();
  if (!animal) return;
  // This runs on every health change, heals included, so IsPlayerDead keeps a repeated zero from
  // starting a second death.
  if (animal->Health().value == 0 && !IsPlayerDead) StartRoutine(PlayerDeath());
}

void GameManager::ShowHurt() {
  World& world = GetWorld();
  PlayNamedSound(world, "Hurt");
  if (PlayerPrefsManager::vibration())
    if (Vibration* vib = world.GetService<Vibration>()) vib->Vibrate(kHurtVibrationMs);
  UiManager* ui = uiManager.Get();
  Tweens* tweens = world.GetService<Tweens>();
  if (!ui || !tweens) return;
  if (Image* flash = ui->gamePlay.hurtFlash.Get()) {
    // An earlier fade still running would pull the alpha down against the new flash, so it is
    // killed before the alpha goes back to 0.45; the new fade takes it to 0 in 0.45 s.
    hurtFade_.Kill();
    flash->SetAlpha(kHurtFlashAlpha);
    hurtFade_ = tweens->Fade(*flash, 0, kHurtFlashSeconds);
  }
  if (Slider* bar = ui->gamePlay.healthBar.Get()) {
    hurtShake_.Complete();  // a shake under way ends at rest before the next starts
    hurtShake_ = tweens->ShakeRotation(bar->GetObject(), kHurtShakeSeconds, glm::vec3(0, 0, kHurtShakeDegrees));
  }
}

// The flag goes up before the 3 s wait, during which more health changes may come in. The panel
// leads to the way back: the RespawnPlayer command clears the flag through SpawnPlayer.
Routine GameManager::PlayerDeath() {
  IsPlayerDead = true;
  GetLog().Info("player dead");
  co_await WaitSeconds(3);
  if (UiManager* ui = Require(uiManager, *this, "uiManager")) SetActive(ui->RespawnPanel, true, *ui, "RespawnPanel");
}

// --- commands ---

void GameManager::PathOn() {
  // Callers must have checked uiManager; the table's commands are run by PerformCommand, which
  // does.
  UiManager& ui = *uiManager;
  SetActive(ui.gamePlay.PathOnButton, false, ui, "gamePlay.PathOnButton");
  SetActive(ui.gamePlay.PathOffButton, true, ui, "gamePlay.PathOffButton");
  // Must be set before the request, since FindTargetPath gives up when it is off.
  IsPathEnable = true;
  StartRoutine(FindTargetPath(0.1f));
}

void GameManager::GiveControlsBack() {
  // A mission that hid the controls for its reward panel may not bring them back
  // itself (hide the cub): play goes on, so the player must be able to move.
  if (!started_ || ending_ != Ending::None || PlayerPrefsManager::IsTutorialCompleted() != 1) return;
  if (CutSceneShowing()) return;
  Show(uiManager->gamePlay.GamePlaypanel, true, "gamePlay.GamePlaypanel");
}

void GameManager::ButtonsClicked(const std::string& argu) {
  ClickFeedback(GetWorld());
  PerformCommand(argu);
}

void GameManager::Show(const Ref<Object>& target, bool on, std::string_view field) {
  SetActive(target, on, *uiManager, field);
}

// Maps each command text to a small function on the manager. The static table is built once, on
// the first call, and shared by later managers, so an entry must work on the g it is given and
// capture nothing. SharedCommands adds its own entries and learns from the member pointer where
// the screens are.
const CommandTable<GameManager>& GameManager::Commands() {
  using G = GameManager;
  static const CommandTable<GameManager> table{
      SharedCommands<GameManager, &GameManager::uiManager>(),
      {
          {"LevelDescriptionPlay",
           [](G& g) {
             g.IsActivatePlayerCamera(true);
             if (PlayerPrefsManager::IsTutorialCompleted() == 1)
               g.Show(g.uiManager->gamePlay.GamePlaypanel, true, "gamePlay.GamePlaypanel");
             // Wherever the animal can be hurt, the tutorial's lessons included, its health is on screen.
             if (Slider* bar = g.uiManager->gamePlay.healthBar.Get()) bar->GetObject().SetActive(true);
             g.Show(g.uiManager->LevelDescriptionPanel, false, "LevelDescriptionPanel");
             g.ShowLeaderBoardDuringGamePlay(true);
             // IsLevelStart is a one-time signal that a mission may consume, as HideTheCub does;
             // started_ stays set and is what InPlay, PauseForBackground and GiveControlsBack ask
             // for.
             g.IsLevelStart = true;
             g.started_ = true;
           }},
          {"RewardCoins", [](G& g) { g.GiveRewards("RewardCoins"); }},
          {"RewardCoins100", [](G& g) { g.GiveRewards("RewardCoins100"); }},
          {"RespawnPlayer", [](G& g) { g.GiveRewards("RespawnPlayer"); }},
          {"Home", [](G& g) { g.GetWorld().LoadScene(1); }},
          {"Restart", [](G& g) { g.GetWorld().LoadScene(2); }},
          {"Next", [](G& g) { g.GetWorld().LoadScene(2); }},
          {"Resume",
           [](G& g) {
             g.GetWorld().time.SetTimeScale(1);
             g.Show(g.uiManager->levelPaused.PausedPanel, false, "levelPaused.PausedPanel");
           }},
          {"GamePause",
           [](G& g) {
             g.GetWorld().time.SetTimeScale(0);
             g.Show(g.uiManager->levelPaused.PausedPanel, true, "levelPaused.PausedPanel");
           }},
          {"Settings", [](G& g) { g.Show(g.uiManager->gamePlay.SettingsPanel, true, "gamePlay.SettingsPanel"); }},
          {"BackFromSettings", [](G& g) { g.Show(g.uiManager->gamePlay.SettingsPanel, false, "gamePlay.SettingsPanel"); }},
          {"CloseActionPanel", [](G& g) { g.Show(g.uiManager->TaskInstructionPanel, false, "TaskInstructionPanel"); }},
          {"CloseRespawnPanel", [](G& g) { g.Show(g.uiManager->RespawnPanel, false, "RespawnPanel"); }},
          {"PlayerWalk",
           [](G& g) {
             g.Show(g.uiManager->gamePlay.PlayerRunButton, true, "gamePlay.PlayerRunButton");
             g.Show(g.uiManager->gamePlay.PlayerWalkButton, false, "gamePlay.PlayerWalkButton");
             if (AnimalController* animal = g.ActivePlayer.Get()) animal->SetRun(false);
           }},
          {"PlayerRun",
           [](G& g) {
             g.Show(g.uiManager->gamePlay.PlayerRunButton, false, "gamePlay.PlayerRunButton");
             g.Show(g.uiManager->gamePlay.PlayerWalkButton, true, "gamePlay.PlayerWalkButton");
             if (AnimalController* animal = g.ActivePlayer.Get()) animal->SetRun(true);
           }},
          // The buttons reach the spawned animal through the controller.
          {"PlayerAttack",
           [](G& g) {
             if (AnimalController* animal = g.ActivePlayer.Get()) animal->Attack();
           }},
          {"PlayerEat",
           [](G& g) {
             // Found by interface, so this controller needs no knowledge of the mission's class; a
             // level without such a mission ignores the command.
             if (EatMission* hunt = g.GetWorld().FindFirst<EatMission>()) hunt->PlayerEat();
           }},
          {"PlayerJump",
           [](G& g) {
             if (AnimalController* animal = g.ActivePlayer.Get()) animal->Jump();
           }},
          {"PathOn", [](G& g) { g.PathOn(); }},
          {"PathOff",
           [](G& g) {
             g.Show(g.uiManager->gamePlay.PathOnButton, true, "gamePlay.PathOnButton");
             g.Show(g.uiManager->gamePlay.PathOffButton, false, "gamePlay.PathOffButton");
             g.IsPathEnable = false;
           }},
          {"ShowLeaderBoardAtLevelComplete", [](G& g) { g.ShowLeaderBoardAtLevelComplete(true); }},
          {"HideLeaderBoardAtLevelComplete", [](G& g) { g.ShowLeaderBoardAtLevelComplete(false); }},
          {"SkipCutScene",
           [](G& g) {
             if (CutScenes* cuts = g.cutSceneManager.Get()) g.StartRoutine(cuts->DisableCutScene(cuts->CurrentCutScene()));
           }},
          {"ShowPathAdPanel", [](G& g) { g.Show(g.uiManager->AdPopUp.PathAdpanel, true, "AdPopUp.PathAdpanel"); }},
          {"StartPathAd",
           [](G& g) {
             g.PathOn();
             g.Show(g.uiManager->AdPopUp.PathAdpanel, false, "AdPopUp.PathAdpanel");
             g.Show(g.uiManager->AdPopUp.PathAdButton, false, "AdPopUp.PathAdButton");
           }},
          {"ClosePathAdsPanel", [](G& g) { g.Show(g.uiManager->AdPopUp.PathAdpanel, false, "AdPopUp.PathAdpanel"); }},
          {"TaskRewardCoins",
           [](G& g) {
             g.GiveRewards("TaskRewardCoins");
             if (CashPayout* cash = CashPayout::latest.Get()) cash->SetAmount(200);
           }},
          {"CloseTaskRewardPanel",
           [](G& g) {
             g.Show(g.uiManager->AdPopUp.TaskCompleteRewardPanel, false, "AdPopUp.TaskCompleteRewardPanel");
             // MissionController::PanelShow set the scale to 0. Time has to run again for the
             // missions' delayed steps, such as PrideSeekManager's return of the gameplay panel
             // after 1 s.
             g.GetWorld().time.SetTimeScale(1);
             g.GiveControlsBack();
           }},
          {"SkipLevel",
           [](G& g) {
             // Clearing the ending lets LevelComplete past its guard. A level already completed
             // keeps its ending, so a further SkipLevel cannot advance progress twice.
             if (g.ending_ == Ending::Failed) g.ending_ = Ending::None;  // the failed level counts as done
             g.StartRoutine(g.LevelComplete(0));
             g.Show(g.uiManager->levelFailed.panel, false, "levelFailed.panel");
           }},
      }};
  return table;
}

void GameManager::PerformCommand(const std::string& argu) {
  // This check covers the whole table, where many entries use uiManager without testing it.
  if (!Require(uiManager, *this, "uiManager")) return;
  // Any text outside the table gets the click feedback only.
  if (const auto* command = Commands().Find(argu)) command->run(*this);
}

void GameManager::GiveRewards(const std::string& reward) {
  UiManager* ui = Require(uiManager, *this, "uiManager");
  if (!ui) return;
  if (reward == "RewardCoins100") {
    ui->AddCashUpdate(100);
    StartRoutine(ShowPrompt("COINS REWARDED", false, true, 0, kRewardStay));
    SetActive(ui->gamePlay.CoinsReward, true, *ui, "gamePlay.CoinsReward");
  } else if (reward == "RespawnPlayer") {
    // While the fallen animal is still active its position is the starting point, so the new one
    // appears there or, next to a hazard, a little way off.
    SpawnPlayer(PlayerPrefsManager::CharacterID);
    SetActive(ui->RespawnPanel, false, *ui, "RespawnPanel");
    StartRoutine(ShowPrompt("PLAYER RESPAWN", false, true, 0, kRewardStay));
  } else if (reward == "TaskRewardCoins") {
    GetLog().Info("ShowAdReward");
    ui->AddCashUpdate(100);
    StartRoutine(ShowPrompt("COINS REWARDED", false, true, 0, kRewardStay));
    SetActive(ui->AdPopUp.TaskRewarad, true, *ui, "AdPopUp.TaskRewarad");
  }
}

void GameManager::SetMusic() {
  if (UiManager* ui = uiManager.Get()) StoreToggleState(*ui, ui->music, "music", &PlayerPrefsManager::Setmusic);
}

void GameManager::SetSound() {
  if (UiManager* ui = uiManager.Get()) StoreToggleState(*ui, ui->sound, "sound", &PlayerPrefsManager::Setsound);
}

void GameManager::SetVibration() {
  if (UiManager* ui = uiManager.Get())
    StoreToggleState(*ui, ui->vibration, "vibration", &PlayerPrefsManager::Setvibration);
}

void GameManager::OpenDeviceLink(World& world, const std::string& url) {
  // An empty link means a button left unset, so it is logged and never reaches the opener.
  if (url.empty()) {
    world.log.Warning("OpenLink: no link is configured for this button");
    return;
  }
  if (UrlOpener* opener = world.GetService<UrlOpener>()) opener->Open(url);
}

void GameManager::OpenLink(const std::string& url) { OpenDeviceLink(GetWorld(), url); }

void GameManager::PlaySound(const std::string& name) { PlayNamedSound(GetWorld(), name); }

void GameManager::PlayVibration() {
  if (!PlayerPrefsManager::vibration()) return;
  if (Vibration* vib = GetWorld().GetService<Vibration>()) vib->Vibrate(kClickVibrationMs);
}

void GameManager::RestartTween(const std::string& value) {
  if (Tweens* tweens = GetWorld().GetService<Tweens>()) tweens->RestartById(value);
}

// Goes through LevelComplete's guard like a reached goal, so it does nothing once the level is
// ending.
void GameManager::LevelCompleteTest() { StartRoutine(LevelComplete(0)); }

}  // namespace jp
