// The gameplay tutorial: a layer with its own copies of the controls that hides
// every control not yet taught and unlocks one control per step, each with a short
// instruction. It shares one step counter with the menu's tutorial; the level
// controller moves it on when a tutorial level is completed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/CommandTable.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/play/LevelParts.h"
#include "game/progress/GameSettings.h"

namespace jp {

class TutorialGamePlay : public LevelTutorial {
 public:
  std::shared_ptr<const GameSettings> gameSettings;
  Ref<Object> TutorialPanel;     // the tutorial layer: its controls, hand markers, description
  Ref<Object> TutorialTriggers;  // the tutorial's objects in the level
  Ref<Object> PauseButton;
  Ref<Object> PlayerWalkButton;  // button and pointer event trigger
  Ref<Object> PlayerRunButton;   // button and pointer event trigger
  Ref<Object> PathOnButton;
  Ref<Object> PathOffButton;
  Ref<Object> JumpButton;    // button and pointer event trigger
  Ref<Object> AttackButton;  // button and pointer event trigger
  Ref<Object> SettingsButton;
  Ref<Object> JoysticMovePanel;  // carries the on-screen joystick
  Ref<Object> CameraMovePanel;   // the touch area that turns the camera
  Ref<Object> StepsDescriptionPanel;
  Ref<Text> StepsDescriptionText;
  std::vector<std::string> StepsInstruciton;  // instruction texts by index

  // The testing switches of the game settings.
  void OnCreate() override;
  // While the tutorial layer is up, the keyboard and gamepad obey it too: what is
  // locked on screen is locked on the keys, and a key presses the control it
  // stands for, so that a lesson is passed with either.
  void OnFrame() override;
  void OnSwitchOff() override { LiftKeyLocks(); }

  // Waits `delay` seconds of game time, then opens the tutorial layer (or hides
  // it for good once the tutorial is completed).
  Routine Initialize(float delay);
  // Starts Initialize on this component: the description's play button calls it,
  // so that one press gives one click feedback.
  void StartInitialize(float delay) { StartRoutine(Initialize(delay)); }
  bool IsGameTutorialCompleted() const;
  // Stores the step, whatever it is, and applies what that step does.
  void ActivateStep(int steps) override;
  bool ControlsShown() const override { return TutorialPanel && TutorialPanel->ActiveInHierarchy(); }
  // Locks every control, then unlocks `stepbutton`.
  void ActivateStepButton(Object* stepbutton);
  void ShowStepDescription(int index);
  // Hides a hand marker and the instruction box.
  void DeActivateHandGestor(Object* gestor);
  // The same for scene events, which name the marker by its path.
  void DeActivateHandGestorAt(const std::string& path);
  // The tutorial controls' command dispatcher.
  void ButtonsClicked(const std::string& argu);
  // Every command ButtonsClicked answers, with its handler.
  static const CommandTable<TutorialGamePlay>& Commands();
  int GetTutorialCurrentStep() const;
  void TutorialCompeltedForTesting();
  void AllLevelsCompeltedForTesting();

 private:
  void UnlockMovement();  // run and walk, both path buttons, the joystick
  void Forward(const std::string& command);
  void LiftKeyLocks();

  bool keysLocked_ = false;  // this component holds the input's locks
  bool runKeyHeld_ = false;  // the run key as of the last frame
};

}  // namespace jp
