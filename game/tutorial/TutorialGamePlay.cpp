// The gameplay tutorial's layer and steps.
#include "game/tutorial/TutorialGamePlay.h"

#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Joystick.h"
#include "game/play/GameManager.h"
#include "game/play/Switch.h"
#include "game/play/UiManager.h"
#include "game/progress/PlayerPrefsManager.h"

namespace jp {

namespace {

// Runs the in-level tutorial by showing, enabling and locking its own copies of the play controls.
// Initialize opens the layer with just the joystick; ActivateStep then stores a step and, for a
// lesson, locks everything but the taught control. Presses arrive in ButtonsClicked, whose
// handlers unlock more controls and, for path and pace, forward the command to GameManager.
// OnFrame ties the keys to the same controls while the layer is up. Progress lives in
// PlayerPrefsManager::TutorialCurrentStep, shared with the menu. The helpers here skip empty
// references, so a missing control drops out silently.
template <class C>
void Enable(const Ref<Object>& object, bool on) {
  if (Object* o = object.Get())
    if (C* c = o->GetComponent<C>()) {
      c->SetEnabled(on);
      // A button switched off on a screen not shown yet must look it when the screen shows.
      if constexpr (std::is_base_of_v<Selectable, C>) c->ApplyTint();
    }
}
// The button and the pointer event trigger of a control.
void EnableControl(const Ref<Object>& object, bool on) {
  Enable<Button>(object, on);
  Enable<EventTrigger>(object, on);
}
void Show(const Ref<Object>& object, bool on) {
  if (Object* o = object.Get()) o->SetActive(on);
}
// The hand marker of a level-complete button: its second child.
void ShowHand(const Ref<Object>& button) {
  if (Object* o = button.Get(); o && o->ChildCount() > 1) o->Child(1)->SetActive(true);
}

// Presses a control as a finger would, when it is on screen and unlocked.
void PressControl(const Ref<Object>& control) {
  Object* o = control.Get();
  if (!o || !o->ActiveInHierarchy()) return;
  if (Button* button = o->GetComponent<Button>(); button && button->Enabled()) button->Press();
}

// The gameplay actions that the tutorial's controls stand for, or that it does not teach.
constexpr const char* kTutorialActions[] = {"Run", "Jump", "Attack", "Eat", "Call", "Pause"};

}  // namespace

// Sets the locks again on each frame the layer is visible, then reads the keys past those locks
// and turns them into presses of the on-screen controls. A key whose control is hidden or disabled
// therefore does nothing.
void TutorialGamePlay::OnFrame() {
  Input* input = GetWorld().GetService<Input>();
  if (!input) return;
  const Object* panel = TutorialPanel.Get();
  if (!panel || !panel->ActiveInHierarchy()) {
    LiftKeyLocks();
    return;
  }
  keysLocked_ = true;
  const Object* stickObject = JoysticMovePanel.Get();
  const Joystick* stick = stickObject ? stickObject->GetComponent<Joystick>() : nullptr;
  // Movement follows the joystick: with no joystick, or one that is not live, the movement keys
  // stay locked too.
  input->SetMovementLocked(!stick || !stick->IsLive());
  for (const char* action : kTutorialActions) input->SetActionLocked(action, true);
  if (input->GetActionDownIgnoringLock("Jump")) PressControl(JumpButton);
  if (input->GetActionDownIgnoringLock("Attack")) PressControl(AttackButton);
  // Holding the run key runs, as on the normal controls: down presses RUN, up presses WALK.
  const bool run = input->GetActionIgnoringLock("Run");
  // Only a change of the key presses a control: held for frames 5 to 8, it presses RUN on 5 and
  // WALK on 9, and nothing between.
  if (run && !runKeyHeld_) PressControl(PlayerRunButton);
  if (!run && runKeyHeld_) PressControl(PlayerWalkButton);
  runKeyHeld_ = run;
}

// Acts only when this component set the locks, so it does not clear those that something else put
// on. OnSwitchOff calls it because OnFrame may not get another turn to release the keys. Resetting
// runKeyHeld_ makes a run key still down when the layer returns count as a new press.
void TutorialGamePlay::LiftKeyLocks() {
  if (!keysLocked_) return;
  keysLocked_ = false;
  runKeyHeld_ = false;
  Input* input = GetWorld().GetService<Input>();
  if (!input) return;
  input->SetMovementLocked(false);
  for (const char* action : kTutorialActions) input->SetActionLocked(action, false);
}

// The all-levels switch runs half a second later and needs GameManager::Instance by then; without
// it the call changes nothing.
void TutorialGamePlay::OnCreate() {
  if (!gameSettings) return;
  if (gameSettings->IsTutorialCompletedForTestingOnly) TutorialCompeltedForTesting();
  if (gameSettings->IsAllLevelsCompeletedForTestingOnly)
    Invoke("AllLevelsCompeltedForTesting", 0.5f, [this] { AllLevelsCompeltedForTesting(); });
}

bool TutorialGamePlay::IsGameTutorialCompleted() const { return PlayerPrefsManager::IsTutorialCompleted() == 1; }

int TutorialGamePlay::GetTutorialCurrentStep() const { return PlayerPrefsManager::TutorialCurrentStep; }

void TutorialGamePlay::TutorialCompeltedForTesting() {
  if (SettingsStore* store = PlayerPrefsManager::Store()) {
    SettingsStore::Transaction both = store->Begin();  // both keys, or neither
    PlayerPrefsManager::SetIsTutorialCompleted(1);
    store->SetInt(PlayerPrefsManager::kIsShowSettingsPanel, 1);
    both.Commit();
  }
  // Set outside the store check, so the counter moves to the completed step even when there is no
  // store to write to.
  PlayerPrefsManager::TutorialCurrentStep = 11;
}

// With 12 levels, LevelCount becomes 12 and the completed total 11.
void TutorialGamePlay::AllLevelsCompeltedForTesting() {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm) return;
  PlayerPrefsManager::LevelCount = static_cast<std::int32_t>(gm->LevelManager.size());
  PlayerPrefsManager::SetTotalCompletedLevels(PlayerPrefsManager::LevelCount - 1);
}

// The completed check comes after the wait, so a completion stored during the delay still counts.
// All controls are hidden before the joystick is shown, so it does not matter which ones the scene
// left visible.
Routine TutorialGamePlay::Initialize(float delay) {
  co_await WaitSeconds{delay};
  if (IsGameTutorialCompleted()) {
    Show(TutorialPanel, false);
    Show(TutorialTriggers, false);
    co_return;
  }
  Show(TutorialPanel, true);
  Show(TutorialTriggers, true);
  for (const Ref<Object>* control : {&PlayerWalkButton, &PlayerRunButton, &PathOffButton, &PathOnButton, &JumpButton,
                                     &SettingsButton, &AttackButton, &PauseButton, &JoysticMovePanel, &CameraMovePanel})
    Show(*control, false);
  Show(JoysticMovePanel, true);  // walking with the joystick comes first
  ShowStepDescription(0);
  // Step 10 is stored by the menu's tutorial on the way to the second level. Applying it here
  // closes the layer just opened and prepares the level-complete page.
  if (PlayerPrefsManager::TutorialCurrentStep == 10) ActivateStep(10);
}

void TutorialGamePlay::ActivateStep(int steps) {
  PlayerPrefsManager::TutorialCurrentStep = steps;
  // Steps 1 to 5: the control each lesson teaches and its instruction (-1: none).
  struct Lesson {
    Ref<Object> TutorialGamePlay::*control;
    int instruction;
  };
  // Indexed by step minus one: step 3 reads kLessons[2], JumpButton with instruction 3.
  // Instruction numbers do not follow the steps: step 1 shows 2 and step 2 shows 1, while 0 is the
  // opening text from Initialize.
  static constexpr Lesson kLessons[] = {{&TutorialGamePlay::PlayerRunButton, 2},
                                        {&TutorialGamePlay::PathOnButton, 1},
                                        {&TutorialGamePlay::JumpButton, 3},
                                        {&TutorialGamePlay::AttackButton, 4},
                                        {&TutorialGamePlay::CameraMovePanel, -1}};
  if (steps >= 1 && steps <= 5) {
    const Lesson& lesson = kLessons[steps - 1];
    ActivateStepButton((this->*lesson.control).Get());
    if (lesson.instruction >= 0) ShowStepDescription(lesson.instruction);
    return;
  }
  switch (steps) {
    case 6:
      if (GameManager* gm = GameManager::Instance.Get())
        if (UiManager* ui = gm->uiManager.Get()) {
          // Home becomes the marked way off the level-complete page, since the following steps
          // take place in the menu.
          Enable<Button>(ui->levelComplete.NextButton, false);
          ShowHand(ui->levelComplete.HomeButton);
        }
      break;
    case 10:
      Show(TutorialPanel, false);
      Show(TutorialTriggers, false);
      if (GameManager* gm = GameManager::Instance.Get())
        if (UiManager* ui = gm->uiManager.Get()) {
          // The tutorial's own controls have just been hidden, so the normal play panel has to be
          // shown. The level-complete page is the reverse of step 6: Next is marked and Home is
          // disabled.
          SetActive(ui->gamePlay.GamePlaypanel, true, *ui, "gamePlay.GamePlaypanel");
          ShowHand(ui->levelComplete.NextButton);
          Enable<Button>(ui->levelComplete.HomeButton, false);
        }
      break;
    case 11:
      PlayerPrefsManager::SetIsTutorialCompleted(1);
      GetLog().Info("Tutorial Completed");
      break;
    default:
      break;  // the menu's steps, or nothing: only stored
  }
}

// Disables the controls rather than hiding them, except for the camera area, which is hidden. Of
// the two path buttons, only the one matching the current path state is disabled; without a
// GameManager the path counts as off. A null target leaves everything locked.
void TutorialGamePlay::ActivateStepButton(Object* stepbutton) {
  EnableControl(PlayerWalkButton, false);
  EnableControl(PlayerRunButton, false);
  const bool pathOn = GameManager::Instance && GameManager::Instance->IsPathEnable;
  Enable<Button>(pathOn ? PathOffButton : PathOnButton, false);
  EnableControl(JumpButton, false);
  Enable<Button>(SettingsButton, false);
  EnableControl(AttackButton, false);
  Enable<Button>(PauseButton, false);
  Enable<Joystick>(JoysticMovePanel, false);
  Show(CameraMovePanel, false);

  if (!stepbutton) return;
  stepbutton->SetActive(true);
  if (Button* button = stepbutton->GetComponent<Button>()) {
    button->SetEnabled(true);
  } else if (Joystick* stick = stepbutton->GetComponent<Joystick>()) {
    stick->SetEnabled(true);
  }
  if (EventTrigger* trigger = stepbutton->GetComponent<EventTrigger>()) trigger->SetEnabled(true);
}

// The box opens before the checks, so an index outside 0 to size - 1 leaves it showing its
// previous text.
void TutorialGamePlay::ShowStepDescription(int index) {
  Show(StepsDescriptionPanel, true);
  Text* label = StepsDescriptionText.Get();
  if (!label) return;
  if (index < 0 || index >= static_cast<int>(StepsInstruciton.size())) {
    GetLog().WarningOnce("TutorialGamePlay.StepsInstruciton." + std::to_string(index),
                         "TutorialGamePlay: no instruction " + std::to_string(index) + " in StepsInstruciton");
    return;
  }
  label->SetText(StepsInstruciton[index]);
}

void TutorialGamePlay::DeActivateHandGestor(Object* gestor) {
  if (gestor) gestor->SetActive(false);
  Show(StepsDescriptionPanel, false);
}

// A missing marker still closes the instruction box, because the null is passed on.
void TutorialGamePlay::DeActivateHandGestorAt(const std::string& path) {
  Object* gestor = GetWorld().FindObject(path);
  if (!gestor) GetLog().WarningOnce("TutorialGamePlay.hand." + path, "TutorialGamePlay: no hand marker at " + path);
  DeActivateHandGestor(gestor);
}

void TutorialGamePlay::UnlockMovement() {
  EnableControl(PlayerRunButton, true);
  EnableControl(PlayerWalkButton, true);
  Enable<Button>(PathOffButton, true);
  Enable<Button>(PathOnButton, true);
  Enable<Joystick>(JoysticMovePanel, true);
}

void TutorialGamePlay::Forward(const std::string& command) {
  // The press has had its click already: one press, one click.
  if (GameManager* gm = GameManager::Instance.Get()) gm->PerformCommand(command);
}

const CommandTable<TutorialGamePlay>& TutorialGamePlay::Commands() {
  using T = TutorialGamePlay;
  // Handlers receive the tutorial as an argument, so one shared table serves every instance. Jump,
  // Attack and CameraRotate forward nothing; they only unlock controls.
  static const CommandTable<TutorialGamePlay> table{{
      {"LevelDescriptionPlay", [](T& t) { t.StartInitialize(0); }},
      {"PathOn",
       [](T& t) {
         Show(t.PathOnButton, false);
         Show(t.PathOffButton, true);
         Enable<Button>(t.PathOffButton, true);
         Enable<Joystick>(t.JoysticMovePanel, true);
         EnableControl(t.PlayerRunButton, true);
         EnableControl(t.PlayerWalkButton, true);
         t.Forward("PathOn");
       }},
      {"PathOff",
       [](T& t) {
         Show(t.PathOnButton, true);
         Show(t.PathOffButton, false);
         t.Forward("PathOff");
       }},
      {"PlayerWalk",
       [](T& t) {
         Show(t.PlayerRunButton, true);
         Show(t.PlayerWalkButton, false);
         t.Forward("PlayerWalk");
       }},
      {"PlayerRun",
       [](T& t) {
         Show(t.PlayerRunButton, false);
         Show(t.PlayerWalkButton, true);
         t.Forward("PlayerRun");
         t.UnlockMovement();
       }},
      {"Jump", [](T& t) { t.UnlockMovement(); }},
      {"Attack",
       [](T& t) {
         EnableControl(t.JumpButton, true);
         t.UnlockMovement();
       }},
      {"CameraRotate",
       [](T& t) {
         EnableControl(t.JumpButton, true);
         EnableControl(t.PlayerRunButton, true);
         EnableControl(t.PlayerWalkButton, true);
         Enable<Button>(t.PathOffButton, true);
         Enable<Button>(t.PathOnButton, true);
         if (Object* o = t.JoysticMovePanel.Get())
           if (Joystick* stick = o->GetComponent<Joystick>(); stick && !stick->Enabled()) stick->SetEnabled(true);
         if (Object* o = t.CameraMovePanel.Get(); o && !o->ActiveSelf()) o->SetActive(true);
         EnableControl(t.AttackButton, true);
       }},
  }};
  return table;
}

void TutorialGamePlay::ButtonsClicked(const std::string& argu) {
  // CameraRotate gives no click feedback; an unknown command still gives it but runs nothing.
  if (argu != "CameraRotate") GameManager::ClickFeedback(GetWorld());
  if (const auto* command = Commands().Find(argu)) command->run(*this);
}

}  // namespace jp
