// The first level's tutorial in the real gameplay scene: the layer a new player
// gets, what each step locks and unlocks, the tutorial's own commands, the
// trigger lines in the level, the end of the first and second tutorial levels, and
// the testing switches.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animal/AnimalController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/play/GameManager.h"
#include "game/play/UiManager.h"
#include "game/progress/PlayerPrefsManager.h"
#include "game/tutorial/TutorialGamePlay.h"
#include "tests/play/GameSceneFixture.h"

namespace jp::test {
namespace {

// kText is built from T during static initialisation, so T must stay defined first.
const std::string T = "Canvas/TutorialPanel/";
const std::string kText = T + "StepsDescriptionPanel/StepsDescriptionText";

// A new player's first level, started from its description panel.
class TutorialTest : public ::testing::Test {
 protected:
  // The step is set after g has been constructed and before the scene starts. The tutorial can be
  // looked up only once the scene is loaded; the world owns it.
  TutorialTest() {
    PlayerPrefsManager::TutorialCurrentStep = 0;
    g.Start();
    tutorial = g.world.FindFirst<TutorialGamePlay>();
  }
  void Play() {
    // A failed ASSERT here returns from Play alone, so the test body would still run on.
    ASSERT_TRUE(g.Tap("LevelDescriptionPlay"));
    g.Step(2);
  }
  // Needs both an enabled component and an object showing in the hierarchy. The name must exist
  // under the tutorial panel, since the lookup is not checked for null.
  bool ButtonOn(const std::string& name) const {
    const Button* b = g.Find(T + name)->GetComponent<Button>();
    return b->Enabled() && g.IsOn(T + name);
  }
  // Enabled, shown or not (a control the test reached without its lesson stays hidden).
  bool Unlocked(const std::string& name) const { return g.Find(T + name)->GetComponent<Button>()->Enabled(); }
  bool StickOn() const { return g.Find(T + "JoysticMovePanel")->GetComponent<Joystick>()->IsLive(); }
  std::string Instruction(int index) const { return tutorial->StepsInstruciton.at(index); }
  // Counts over the whole history, so a test that wants the clicks of one press compares the count
  // before and after it.
  int ButtonSounds() const {
    int n = 0;
    for (const std::string& s : g.Sounds()) n += s == "Button";
    return n;
  }

  GameScene g;
  TutorialGamePlay* tutorial = nullptr;
};

TEST_F(TutorialTest, ANewPlayerStartsWithOnlyTheJoystickAndTheFirstInstruction) {
  Play();
  EXPECT_TRUE(g.IsOn("Canvas/TutorialPanel"));
  EXPECT_TRUE(g.IsOn("TutorialTriggers"));
  EXPECT_FALSE(g.IsOn("Canvas/GamePlay"));
  EXPECT_TRUE(StickOn());
  for (const char* hidden : {"PlayerWalkButton", "PlayerRunButton", "PathOnButton", "PathOffButton", "JumpButton",
                             "AttackButton", "SettingsButton", "PauseButton", "CameraMovePanel"})
    EXPECT_FALSE(g.IsOn(T + hidden)) << hidden;
  EXPECT_EQ(g.TextAt(kText), Instruction(0));
  EXPECT_EQ(ButtonSounds(), 1);  // one press, one click
}

// Each lesson shows its control and locks every other one, with its instruction.
TEST_F(TutorialTest, EachStepUnlocksOnlyItsControl) {
  // The instruction index is not the step number: step 1 shows text 2 and step 2 shows text 1.
  struct Case {
    int step;
    const char* control;
    int instruction;  // -1: none, the previous one stays
  } cases[] = {{1, "PlayerRunButton", 2}, {2, "PathOnButton", 1}, {3, "JumpButton", 3}, {4, "AttackButton", 4},
               {5, "CameraMovePanel", -1}};
  Play();
  // The cases share one scene and run in order, so at step 5 the text expected to stay is the one
  // step 4 put there.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    // Read before the step is activated, or a wrongly changed text would be compared with itself.
    const std::string before = g.TextAt(kText);
    tutorial->ActivateStep(c.step);
    EXPECT_EQ(PlayerPrefsManager::TutorialCurrentStep, c.step);
    EXPECT_TRUE(g.IsOn(T + c.control));
    EXPECT_EQ(g.TextAt(kText), c.instruction < 0 ? before : Instruction(c.instruction));
    for (const char* other : {"PlayerRunButton", "PlayerWalkButton", "PathOnButton", "JumpButton", "AttackButton"}) {
      // Made a std::string so that the characters are compared and not the pointers. At step 5 the
      // control is not in this list, so all five buttons must be off.
      if (std::string(other) == c.control) continue;
      EXPECT_FALSE(ButtonOn(other)) << other;
    }
    EXPECT_FALSE(StickOn());
    EXPECT_EQ(g.IsOn(T + "CameraMovePanel"), c.step == 5);
  }
}

TEST_F(TutorialTest, RunningForwardsTheRunAndGivesBackWalkingAndThePath) {
  Play();
  tutorial->ActivateStep(1);
  EXPECT_FALSE(g.Tap("PathOn"));  // not taught yet
  const int clicks = ButtonSounds();
  ASSERT_TRUE(g.Tap("PlayerRun"));
  // Exactly one more click: the command passes through the tutorial on its way to the game, and
  // must not sound twice.
  EXPECT_EQ(ButtonSounds(), clicks + 1);
  EXPECT_TRUE(g.Gm().ActivePlayer->IsRunning());
  EXPECT_FALSE(g.IsOn(T + "PlayerRunButton"));
  EXPECT_TRUE(ButtonOn("PlayerWalkButton"));
  EXPECT_TRUE(StickOn());
  EXPECT_FALSE(g.IsOn(T + "PlayerRunButton/Hand"));
  EXPECT_FALSE(g.IsOn(T + "StepsDescriptionPanel"));
  ASSERT_TRUE(g.Tap("PlayerWalk"));
  EXPECT_FALSE(g.Gm().ActivePlayer->IsRunning());
  EXPECT_TRUE(ButtonOn("PlayerRunButton"));
}

TEST_F(TutorialTest, JumpAndAttackReachTheAnimalAndGiveBackWhatCameBefore) {
  Play();
  // Jumping straight to this step leaves the run lesson untaught, so its button is checked with
  // Unlocked, which ignores visibility.
  tutorial->ActivateStep(3);
  ASSERT_TRUE(g.Tap("Jump"));
  EXPECT_TRUE(Unlocked("PlayerRunButton"));
  EXPECT_TRUE(StickOn());
  tutorial->ActivateStep(4);
  // The attack lesson takes the jump button away again; the attack press below gives it back.
  EXPECT_FALSE(ButtonOn("JumpButton"));
  ASSERT_TRUE(g.Tap("Attack"));
  EXPECT_TRUE(g.Gm().ActivePlayer->IsAttacking());
  EXPECT_TRUE(ButtonOn("JumpButton"));
}

TEST_F(TutorialTest, TurningTheCameraIsTheLastLessonAndMakesNoClick) {
  Play();
  tutorial->ActivateStep(5);
  const int clicks = ButtonSounds();
  // The command is sent directly to the tutorial, not by a press through the UI, so any click
  // heard would come from its handler.
  tutorial->ButtonsClicked("CameraRotate");
  EXPECT_EQ(ButtonSounds(), clicks);
  for (const char* control : {"PlayerRunButton", "PlayerWalkButton", "PathOnButton", "JumpButton", "AttackButton"})
    EXPECT_TRUE(Unlocked(control)) << control;
  EXPECT_TRUE(StickOn());
  EXPECT_FALSE(Unlocked("SettingsButton"));  // settings and pause stay shut during the tutorial
}

TEST_F(TutorialTest, WalkingOverATriggerLineStartsItsLesson) {
  Play();
  Object& animal = g.Gm().ActivePlayer->GetObject();
  // Placing the animal here skips the run lesson's line, so the step goes from 0 to 2: the line
  // crossed decides the lesson, not a count of those done.
  animal.SetPosition({0, 0.1f, 10});  // over the line of the guide-path lesson
  g.StepSeconds(0.2f);
  EXPECT_EQ(PlayerPrefsManager::TutorialCurrentStep, 2);
  EXPECT_TRUE(ButtonOn("PathOnButton"));
}

// The keyboard and gamepad obey the lessons as the on-screen controls do: walking
// with W stops at the first lesson's line instead of walking through every lesson.
TEST_F(TutorialTest, HoldingWWalksOnlyUpToTheFirstLesson) {
  Play();
  Object& animal = g.Gm().ActivePlayer->GetObject();
  g.engine.input.QueueKey("W", true);
  // 20 s is 1200 frames, ample time to walk on if nothing stops the animal. The guide-path line is
  // at z 10, so staying below 8 shows that it halted before the second lesson.
  g.StepSeconds(20);
  EXPECT_EQ(PlayerPrefsManager::TutorialCurrentStep, 1);
  EXPECT_GT(animal.Position().z, 3) << "W walks while the joystick may";
  EXPECT_LT(animal.Position().z, 8) << "and stops where the run lesson locks it";
  int hands = 0;
  g.world.ForEachObject([&](Object& o) { hands += o.name == "Hand" && o.ActiveInHierarchy(); });
  EXPECT_EQ(hands, 1);
  // Nor does the gamepad's stick move the animal while the lesson holds it.
  const glm::vec3 stopped = animal.Position();
  // Both axes are pushed fully each way for 30 frames and returned to zero before the next push. W
  // stays held throughout, so neither input may move the animal.
  for (const char* axis : {"LeftY", "LeftX"})
    for (const float value : {1.0f, -1.0f}) {
      g.engine.input.QueueGamepadAxis(axis, value);
      g.StepSeconds(0.5f);
      g.engine.input.QueueGamepadAxis(axis, 0);
      g.Step();
    }
  // The small tolerance allows for settling but not for a step.
  EXPECT_LT(glm::distance(animal.Position(), stopped), 0.05f);
  g.engine.input.QueueKey("W", false);
}

// A key or gamepad button presses the on-screen control it stands for, and only
// while the lesson has that control unlocked.
TEST(TutorialKeys, AKeyWorksExactlyWhenItsControlIsUnlocked) {
  struct Case {
    int step;
    const char* key;
    const char* pad;  // the gamepad button of the same action
    bool jumps, attacks, runs;
  } cases[] = {
      {1, "Space", "A", false, false, false},  {1, "F", "X", false, false, false},
      {1, "LeftShift", "LeftStick", false, false, true}, {3, "Space", "A", true, false, false},
      {4, "F", "X", false, true, false},       {4, "Space", "A", false, false, false},
  };
  // Each of the six cases runs once by key and once by gamepad, in a new scene each time, so no
  // lock or movement carries over from the one before.
  for (const Case& c : cases)
    for (const bool pad : {false, true}) {
      SCOPED_TRACE(std::to_string(c.step) + " " + (pad ? c.pad : c.key));
      GameScene g;
      PlayerPrefsManager::TutorialCurrentStep = 0;
      g.Start();
      ASSERT_TRUE(g.Tap("LevelDescriptionPlay"));
      // The ground height is read after these 30 frames; taken while the animal was still
      // dropping, it would be too high and could hide a jump.
      g.StepSeconds(0.5f);  // down on the ground
      g.world.FindFirst<TutorialGamePlay>()->ActivateStep(c.step);
      AnimalController& animal = *g.Gm().ActivePlayer;
      const float ground = animal.GetObject().Position().y;
      const auto press = [&](bool down) {
        if (pad) g.engine.input.QueueGamepadButton(c.pad, down);
        else g.engine.input.QueueKey(c.key, down);
      };
      press(true);
      // These latch, because a jump or an attack may be over before the 20 frames end. Running is
      // read once afterwards, while the key is still down.
      bool jumped = false, attacked = false;
      for (int frame = 0; frame < 20; ++frame) {
        g.Step();
        // The 0.2 margin keeps small height changes on the ground from counting as a jump.
        jumped = jumped || animal.GetObject().Position().y > ground + 0.2f;
        attacked = attacked || animal.IsAttacking();
      }
      EXPECT_EQ(jumped, c.jumps);
      EXPECT_EQ(attacked, c.attacks);
      EXPECT_EQ(animal.IsRunning(), c.runs);
      press(false);
      g.Step(2);
      EXPECT_FALSE(animal.IsRunning()) << "letting go of the run key walks again";
    }
}

TEST_F(TutorialTest, CompletingTheFirstLevelAtTheLastLessonSendsThePlayerHome) {
  Play();
  tutorial->ActivateStep(5);
  // Completion is a routine, so it needs the frames stepped below before its effects can be
  // checked.
  g.Gm().StartRoutine(g.Gm().LevelComplete(0));
  g.Step(3);
  // Step 6 is where the menu's part of the tutorial takes over.
  EXPECT_EQ(PlayerPrefsManager::TutorialCurrentStep, 6);
  UiManager& ui = g.Ui();
  Button& next = *ui.levelComplete.NextButton->GetComponent<Button>();
  EXPECT_FALSE(next.Enabled());
  EXPECT_EQ(next.TargetImage()->tint, next.disabledColor) << "NEXT does nothing, so it must not look pressable";
  // The child is taken by position, so reordering the button's children in the scene would change
  // what this checks.
  EXPECT_TRUE(ui.levelComplete.HomeButton->Child(1)->ActiveInHierarchy());
  EXPECT_FALSE(g.Tap("Next"));
  EXPECT_TRUE(g.Tap("Home"));
}

TEST_F(TutorialTest, TheSecondLevelPlaysWithTheNormalControls) {
  // Overrides the fixture's 0 after the scene has started but before play begins. Step 10 is the
  // value the menu leaves when it opens the second level.
  PlayerPrefsManager::TutorialCurrentStep = 10;
  Play();
  EXPECT_FALSE(g.IsOn("Canvas/TutorialPanel"));
  EXPECT_FALSE(g.IsOn("TutorialTriggers"));
  EXPECT_TRUE(g.IsOn("Canvas/GamePlay"));
  UiManager& ui = g.Ui();
  // ActiveSelf, because only the mark's own flag matters here: no level has been completed, so the
  // panel around it need not be showing.
  EXPECT_TRUE(ui.levelComplete.NextButton->Child(1)->ActiveSelf());
  EXPECT_FALSE(ui.levelComplete.HomeButton->GetComponent<Button>()->Enabled());
}

TEST(TutorialDone, ACompletedTutorialHidesTheLayerForGood) {
  GameScene g;
  // Stored before Start, so that the scene already finds the tutorial completed when it is
  // created.
  g.store->SetInt(PlayerPrefsManager::kTutorialCompleted, 1);
  g.Start();
  ASSERT_TRUE(g.Tap("LevelDescriptionPlay"));
  g.Step(2);
  EXPECT_FALSE(g.IsOn("Canvas/TutorialPanel"));
  EXPECT_FALSE(g.IsOn("TutorialTriggers"));
  EXPECT_TRUE(g.IsOn("Canvas/GamePlay"));
}

TEST(TutorialDone, TheTestingSwitchesCompleteTheTutorialAndOpenEveryLevel) {
  GameScene g;
  g.Start();
  TutorialGamePlay* tutorial = g.world.FindFirst<TutorialGamePlay>();
  auto settings = std::make_shared<GameSettings>();
  settings->IsTutorialCompletedForTestingOnly = true;
  settings->IsAllLevelsCompeletedForTestingOnly = true;
  tutorial->gameSettings = settings;
  // Four entries give the expected total of 3 below, one less than the number of levels.
  g.Gm().LevelManager.resize(4, g.Gm().LevelManager.front());
  // The scene has already created the tutorial with its own settings, so OnCreate is called again
  // by hand to act on the replaced ones.
  tutorial->OnCreate();
  EXPECT_EQ(PlayerPrefsManager::IsTutorialCompleted(), 1);
  EXPECT_EQ(PlayerPrefsManager::TutorialCurrentStep, 11);
  EXPECT_EQ(g.store->GetInt(PlayerPrefsManager::kIsShowSettingsPanel, 0), 1);
  // The levels are opened after a delay: still 0 at 24 frames, 3 at 36. Keep the two checks on
  // either side of that delay if it changes.
  g.StepSeconds(0.4f);
  EXPECT_EQ(PlayerPrefsManager::TotalCompletedLevels(), 0);
  g.StepSeconds(0.2f);
  EXPECT_EQ(PlayerPrefsManager::TotalCompletedLevels(), 3);
}

}  // namespace
}  // namespace jp::test
