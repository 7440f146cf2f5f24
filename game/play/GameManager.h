// The controller of the gameplay scene: builds the chosen level, spawns the
// player's animal, opens the description or the opening cut scene, ends the
// level as completed or failed, handles death and respawn, and dispatches the
// gameplay buttons' commands.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CommandTable.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "game/play/LevelParts.h"
#include "game/play/PromptToast.h"
#include "engine/tween/Tweens.h"
#include "game/progress/GameSettings.h"
#include "game/progress/LevelManager.h"

namespace jp {

class AnimalController;
class Collider;
class UiManager;
class World;

class GameManager : public Component {
 public:
  // The controller of the running gameplay scene; reads as empty once that scene is gone.
  static Ref<GameManager> Instance;
  // The running level's screens; null while no level runs.
  static UiManager* CurrentScreens() {
    GameManager* gm = Instance.Get();
    return gm ? gm->uiManager.Get() : nullptr;
  }

  std::shared_ptr<const GameSettings> gameSettings;
  bool IsPathEnable = false;
  bool IsTaskComplete = true;
  Ref<RaceBoard> leaderBoard;
  bool IsLevelStart = false;
  Ref<jp::UiManager> uiManager;
  Ref<CutScenes> cutSceneManager;  // looked up at creation; may be empty
  // One of the level's cut scenes is on screen.
  bool CutSceneShowing() const {
    const CutScenes* cuts = cutSceneManager.Get();
    return cuts && cuts->IsShowing();
  }
  Ref<LevelTutorial> tutorialGamePlay;
  std::vector<std::shared_ptr<const jp::LevelManager>> LevelManager;  // index = level index
  std::vector<TemplateRef> AllPlayers;  // index = character ID
  int totalTarget = 0;
  int achiveTarget = 0;
  Ref<AnimalController> ActivePlayer;
  std::string RespawnState;  // animator state a newly spawned animal starts in; empty: its own default
  bool IsPlayerDead = false;
  Ref<Object> CurrentInstantiatedLevel;
  Ref<Object> PlayerThirdPersonCMCamera;
  Ref<Object> PlayerCMBrain;

  void OnCreate() override;
  void OnFirstRun() override;
  void OnDestroyed() override;
  // Keyboard and gamepad: Pause (P, Start) and Back (Escape, Back) press the on-screen buttons they stand for.
  void OnFrame() override;

  // The level is being played: started from its description and not ended, its
  // controls (or the tutorial's) on screen, game time running, no cut scene and
  // no panel over it. Keys and sticks reach the animal, and the pause key
  // pauses, only then. Unlike IsLevelStart, no mission clears it.
  bool InPlay() const;
  // The level has been failed (water walked into): true from that moment, before
  // its game-over panel shows, until the level is skipped.
  bool LevelFailing() const { return ending_ == Ending::Failed; }

  // Stored integer properties. currentLevel reads ("currentLevel" mod levels) - 1,
  // the remainder taking the stored value's sign; -1 on a fresh store.
  int currentLevel() const;
  void SetcurrentLevel(int value);
  int chestPercentage() const;
  void SetchestPercentage(int value);
  int offlineReward() const;  // stored under "HealthPlayer"
  void SetofflineReward(int value);
  int PowerPlayer() const;
  void SetPowerPlayer(int value);

  // --- level flow ---
  void SpawnPlayer(int index);
  // A level ends once: a second ending asked for (a goal reached after falling
  // into the water) does nothing, save "SkipLevel" from the game-over screen.
  Routine LevelComplete(float Waite);
  Routine LevelFailed(float Waite);
  Routine ShowPrompt(std::string_view message, bool IsShowORHidePermanent, bool IsShowAndHide, float delay,
                     float StayTime);
  Routine ShowCutScene(int index, float delay);
  Routine FindTargetPath(float delay);
  void IsActivatePlayerCamera(bool IsShow);
  void ShowFadePanel(bool IsShow);
  void ShowLeaderBoardDuringGamePlay(bool IsShow);
  void ShowLeaderBoardAtLevelComplete(bool IsShow);
  void PlayerHealthSliderChange();
  Routine PlayerDeath();
  // Being hurt shows: the screen flashes red, the health bar shakes, "Hurt" plays
  // and the device buzzes (when vibration is on), so that dying is never a surprise.
  void ShowHurt();

  // --- commands and rewards ---
  void ButtonsClicked(const std::string& argu);
  // The command table without the click feedback: for a dispatcher that has
  // already given it and hands a command on (the tutorial's controls).
  void PerformCommand(const std::string& argu);
  // Every command ButtonsClicked answers, with its handler.
  static const CommandTable<GameManager>& Commands();
  void GiveRewards(const std::string& reward);
  void SetMusic();
  void SetSound();
  void SetVibration();
  void OpenLink(const std::string& url);
  void PlaySound(const std::string& name);
  void PlayVibration();
  void RestartTween(const std::string& value);
  void LevelCompleteTest();

  // The audio player's named sound; nothing when the world has no audio player.
  static void PlayNamedSound(World& world, const std::string& name);
  // The click feedback of every command dispatcher: "Button", then 45 ms of vibration if it is on.
  static void ClickFeedback(World& world);
  // Hands `url` to the device; an empty one (no link configured) is only logged.
  static void OpenDeviceLink(World& world, const std::string& url);

 private:
  PromptTexts promptTexts_;  // the texts of prompts waiting for the toast
  int StoredInt(const char* key) const;
  void StoreInt(const char* key, int value);
  const jp::LevelManager* CurrentLevelData() const;
  void PathOn();
  // After a panel over play: the gameplay controls come back while the level goes on.
  void GiveControlsBack();
  // Switches a screen reference of uiManager (set: the dispatcher checks first).
  void Show(const Ref<Object>& target, bool on, std::string_view field);
  // The nearest point to `from` where the animal stands in no hazard: `from` itself
  // when it is safe there. `animal` is the body to leave out of the test.
  glm::vec3 SafeRespawnPoint(const glm::vec3& from, const Object& animal);
  // The app went to the background during play: pause as "GamePause" does.
  void PauseForBackground();

  // The level was started from its description; it has been completed or failed
  // (from the moment the ending was asked for, so that nothing plays on in its wait).
  enum class Ending { None, Completed, Failed };
  bool started_ = false;
  Ending ending_ = Ending::None;
  int focusToken_ = 0;
  float shownHealth_ = 0;  // the health the bar showed last, to tell a hurt from a heal
  std::vector<Collider*> overlaps_;  // kept for its capacity
  Tween hurtFade_;
  Tween hurtShake_;
};

}  // namespace jp
