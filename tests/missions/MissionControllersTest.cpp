// The mission controllers: each member's delays and extra steps, checked as one
// table, then the steps of their own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenAnimation.h"
#include "game/cutscenes/CutSceneController.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/missions/CubJourney.h"
#include "game/missions/FoodHuntManager.h"
#include "game/missions/HideTheCub.h"
#include "game/missions/LeapManager.h"
#include "game/missions/PrideSeekManager.h"
#include "game/play/UiManager.h"
#include "tests/missions/MissionScene.h"

namespace jp::test {
namespace {

// Checks five mission controllers against one table of delays and panel behaviour, then tests
// steps that belong to single controllers. Each Member row carries functions that add its
// controller, show its instruction and open its cut scene, so a loop can drive them through
// MissionController alone. Mission builds a fresh first level around one row, and the loops step
// to just before and just after each delay to pin it down. The later tests pick a row by its index
// and cast to the concrete controller.
constexpr const char* kGamePlay = "Canvas/GamePlay";
constexpr const char* kRewardPanel = "Canvas/TaskCompleteRewardPanel";
// A check stops this far short of a delay; stepping kJustAfter from there ends 0.05 s past it. A
// 0.5 s delay is thus looked at after 0.45 s and 0.55 s.
constexpr float kJustBefore = 0.05f;
constexpr float kJustAfter = 0.1f;

// Where the gameplay panel is while the task reward panel is up.
enum class BehindReward { Hidden, Shown, ShownNextFrame, ShownOneSecondAfterResume };

// The functions hide calls that differ in name and arguments between controllers. Pass them only
// the controller that the same row's add returned, since they cast to that row's class without a
// check.
struct Member {
  const char* name;
  std::function<MissionController&(Object&)> add;
  // Shows the instruction "GO ON" as the scene would.
  std::function<void(MissionController&)> showInstruction;
  // Opens cut scene 1 as the scene would.
  std::function<void(MissionController&)> openCutScene;
  // Seconds from the request to the visible effect.
  float promptDelay, rewardDelay, cutSceneDelay;
  BehindReward behind;
  bool callButtonShowsWithPanel;
};

template <class T>
MissionController& Add(Object& o) { return o.AddComponent<T>(); }

template <class T>
void Numbered(MissionController& m) {
  auto& mission = static_cast<T&>(m);
  // CubJourney keeps its texts under another member name. In a template, if constexpr drops the
  // branch that would not compile for T.
  if constexpr (std::is_same_v<T, CubJourney>) mission.PromptText = {"GO ON"};
  else mission.PromptMessages = {"GO ON"};
  mission.ShowPromptMessage(0);
}

template <class T>
void Cut(MissionController& m) { static_cast<T&>(m).CutScene(1); }

// Built on the first call and then shared. Tests take rows by index: 0 CubJourney, 1
// FoodHuntManager, 2 PrideSeekManager, 3 HideTheCub, so new rows belong at the end. HideTheCub has
// its own lambdas because it takes the text itself and opens its cut scene through LionKingCall.
const std::vector<Member>& Members() {
  static const std::vector<Member> members = {
      {"CubJourney", Add<CubJourney>, Numbered<CubJourney>, Cut<CubJourney>, 0, 2, 3, BehindReward::Hidden, false},
      {"FoodHuntManager", Add<FoodHuntManager>, Numbered<FoodHuntManager>, Cut<FoodHuntManager>, 1, 1, 0.5f,
       BehindReward::Shown, false},
      {"PrideSeekManager", Add<PrideSeekManager>, Numbered<PrideSeekManager>, Cut<PrideSeekManager>, 1, 1, 2,
       BehindReward::ShownOneSecondAfterResume, false},
      {"HideTheCub", Add<HideTheCub>,
       [](MissionController& m) { static_cast<HideTheCub&>(m).ShowPromptMessage("GO ON"); },
       [](MissionController& m) { static_cast<HideTheCub&>(m).LionKingCall(); }, 1, 1, 0.5f, BehindReward::Hidden,
       true},
      {"LeapManager", Add<LeapManager>, Numbered<LeapManager>, Cut<LeapManager>, 2, 1, 0.5f,
       BehindReward::ShownNextFrame, false},
  };
  return members;
}

// The first level in play with a mission controller in it; the level-start flag is
// down so that no opening instruction gets in the way.
class Mission : public MissionScene {
 public:
  explicit Mission(const Member& member) {
    // Lowered before the controller is added, because the Step below already runs a frame with it.
    g.Gm().IsLevelStart = false;
    Object& o = g.world.CreateObject(member.name);
    mission = &member.add(o);
    g.Step();
  }
  // Cut scene 1 of the scene's switcher: an empty cut scene that waits to be shown.
  void AddCutScenes() {
    auto* cuts = dynamic_cast<CutSceneManager*>(g.Gm().cutSceneManager.Get());
    // A failed ASSERT_TRUE returns from this function only, and the calling test goes on. It also
    // needs a function returning void, so this could not stand in the constructor.
    ASSERT_TRUE(cuts);
    // Three of them, so that index 1 has a neighbour on each side and an index off by one would
    // show the wrong object.
    for (int i = 0; i < 3; ++i) {
      Object& cut = g.world.CreateObject("Cut" + std::to_string(i));
      cut.SetActive(false);
      cut.AddComponent<CutSceneController>();
      cuts->AllCutScenes.push_back(&cut);
    }
  }
  MissionController* mission = nullptr;
};

TEST(MissionControllers, InstructionsShowAfterTheMembersPromptDelayAndStay) {
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    Mission s(m);
    GameScene& g = s.g;
    m.showInstruction(*s.mission);
    // A member with no delay has no moment before the message to look at; the others are checked
    // on both sides, LeapManager at 1.95 and 2.05 s.
    if (m.promptDelay > 0) {
      g.StepSeconds(m.promptDelay - kJustBefore);
      EXPECT_NE(g.TextAt(kToastLabel), "GO ON");
    }
    g.StepSeconds(m.promptDelay > 0 ? kJustAfter : 0.05f);
    EXPECT_EQ(g.TextAt(kToastLabel), "GO ON");
    g.StepSeconds(8);
    EXPECT_EQ(g.TextAt(kToastLabel), "GO ON") << "an instruction stays up";
  }
}

TEST(MissionControllers, TheTaskRewardPanelShowsAfterTheMembersDelayAndStopsTheGame) {
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    Mission s(m);
    GameScene& g = s.g;
    Button* cross = g.Ui().AdPopUp.TaskCompleteCross.Get();
    ASSERT_TRUE(cross);
    s.mission->RewardPanel();
    EXPECT_FALSE(g.IsOn(kGamePlay)) << "the gameplay panel goes at once";
    EXPECT_FALSE(cross->interactable) << "locked until the reward has landed";
    g.StepSeconds(m.rewardDelay - kJustBefore);
    EXPECT_FALSE(g.IsOn(kRewardPanel));
    // Stops on the very frame the panel appears, because the checks below tell that frame from the
    // next one. A fixed wait would run past it and make Shown and ShownNextFrame look alike.
    for (int frame = 0; frame < 10 && !g.IsOn(kRewardPanel); ++frame) g.Step();
    ASSERT_TRUE(g.IsOn(kRewardPanel));
    EXPECT_EQ(g.world.time.TimeScale(), 0) << "the game stands still";
    EXPECT_EQ(g.Find("Canvas/CallButton")->ActiveSelf(), m.callButtonShowsWithPanel);
    EXPECT_EQ(g.IsOn(kGamePlay), m.behind == BehindReward::Shown);
    g.Step();
    // One frame on, a ShownNextFrame member must have its gameplay panel back as well, although
    // the time scale is 0.
    EXPECT_EQ(g.IsOn(kGamePlay), m.behind == BehindReward::Shown || m.behind == BehindReward::ShownNextFrame);
    g.StepSeconds(3);  // however long the player looks at it
    EXPECT_TRUE(g.IsOn(kRewardPanel));

    // The order matters: the cross stays locked until the coins have been tapped and have landed,
    // and only then can the panel be closed.
    EXPECT_TRUE(g.Tap("TaskRewardCoins"));
    g.StepSeconds(3);
    EXPECT_TRUE(cross->interactable) << "the coins have landed";
    EXPECT_TRUE(g.Tap("CloseTaskRewardPanel"));
    EXPECT_FALSE(g.IsOn(kRewardPanel));
    EXPECT_EQ(g.world.time.TimeScale(), 1);
    // Play goes on: the controls are back whether or not the member brings them back itself.
    EXPECT_TRUE(g.IsOn(kGamePlay));
    // Runs past the one second after which a ShownOneSecondAfterResume member shows the panel
    // itself, to see that this late step does not disturb the controls.
    g.StepSeconds(1 + kJustAfter);
    EXPECT_TRUE(g.IsOn(kGamePlay));
  }
}

// A second request while the first is on its way must not bring the panel back
// (and stop the game again) right after the player has closed it.
TEST(MissionControllers, RewardPanelTwiceShowsThePanelOnce) {
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    Mission s(m);
    GameScene& g = s.g;
    s.mission->RewardPanel();
    // A frame apart, so the second request meets a first one already under way.
    g.Step();
    s.mission->RewardPanel();
    g.StepSeconds(m.rewardDelay + kJustAfter);
    ASSERT_TRUE(g.IsOn(kRewardPanel));
    EXPECT_EQ(g.world.time.TimeScale(), 0);
    EXPECT_TRUE(g.Tap("TaskRewardCoins"));
    g.StepSeconds(3);
    EXPECT_TRUE(g.Tap("CloseTaskRewardPanel"));
    // Gives a leftover second request time to come due after the close.
    g.StepSeconds(0.5f);
    EXPECT_EQ(g.world.time.TimeScale(), 1) << "no second showing stops the game again";
    EXPECT_FALSE(g.IsOn(kRewardPanel));
  }
}

TEST(MissionControllers, ACutSceneStartsAfterTheMembersDelayAndTheGameplayPanelGoesAtOnce) {
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    Mission s(m);
    GameScene& g = s.g;
    s.AddCutScenes();
    m.openCutScene(*s.mission);
    // HideTheCub goes through LionKingCall, for which the table makes no claim about the panel.
    if (std::string_view(m.name) != "HideTheCub") { EXPECT_FALSE(g.IsOn(kGamePlay)) << "the gameplay panel goes at once"; }
    g.StepSeconds(m.cutSceneDelay - kJustBefore);
    EXPECT_EQ(g.LogCount("Enable CutScene"), 0);
    g.StepSeconds(kJustAfter);
    EXPECT_EQ(g.LogCount("Enable CutScene"), 1);
    // The log line marks the start; the cut scene's object is looked for a frame later.
    g.Step();
    EXPECT_TRUE(g.IsOn("Cut1"));
  }
}

TEST(MissionControllers, AnInstructionOutsideTheListShowsNothing) {
  // One text makes 0 the only valid index, so 1 is just past the end and -1 just before the start.
  // The 2 s wait is twice this row's prompt delay, so a message merely on its way would have
  // arrived.
  Mission s(Members()[2]);
  auto& pride = static_cast<PrideSeekManager&>(*s.mission);
  pride.PromptMessages = {"ONLY"};
  pride.ShowPromptMessage(1);
  pride.ShowPromptMessage(-1);
  s.g.StepSeconds(2);
  EXPECT_NE(s.g.TextAt(kToastLabel), "ONLY");
}

// --- the cub journey ---

TEST(CubJourney, PathButtonsHiddenFromTheStartAndUnHideShowsBothWithThePathStillOff) {
  Mission s(Members()[0]);
  GameScene& g = s.g;
  EXPECT_FALSE(g.IsOn("Canvas/GamePlay/PathOnButton"));
  EXPECT_FALSE(g.IsOn("Canvas/GamePlay/PathOffButton"));
  EXPECT_FALSE(g.Gm().IsPathEnable);
  static_cast<CubJourney&>(*s.mission).UnHideButton();
  EXPECT_TRUE(g.IsOn("Canvas/GamePlay/PathOnButton"));
  EXPECT_TRUE(g.IsOn("Canvas/GamePlay/PathOffButton"));
  EXPECT_FALSE(g.Gm().IsPathEnable);
}

TEST(CubJourney, TheOpeningInstructionShowsOnceAtTheFirstFrameOfPlay) {
  Mission s(Members()[0]);
  GameScene& g = s.g;
  auto& journey = static_cast<CubJourney&>(*s.mission);
  journey.PromptText = {"FOLLOW MAMA", "SECOND"};
  g.StepSeconds(1);
  EXPECT_NE(g.TextAt(kToastLabel), "FOLLOW MAMA") << "not before the level starts";
  g.Gm().IsLevelStart = true;
  g.Step(3);
  EXPECT_EQ(g.TextAt(kToastLabel), "FOLLOW MAMA");
  g.SetOn(kToastLabel, true);
  // Puts another text on the label, so that a repeat of the opening instruction would be noticed.
  journey.ShowPromptMessage(1);
  g.Step(3);
  ASSERT_EQ(g.TextAt(kToastLabel), "SECOND");
  g.Gm().IsLevelStart = false;
  // A frame with the flag down makes the next line a real second rise, not a flag that simply
  // stayed up.
  g.Step();
  g.Gm().IsLevelStart = true;  // raised again
  g.StepSeconds(1);
  EXPECT_EQ(g.TextAt(kToastLabel), "SECOND") << "the opening instruction came once";
}

TEST(CubJourney, TheBushesShakeHalfASecondAfterTheRequestAndLevelcompleteEndsTheLevelAtOnce) {
  Mission s(Members()[0]);
  GameScene& g = s.g;
  Object& bushes = g.world.CreateObject("Bushes");
  // The shaking tween sits on a child while the controller gets the parent, so the request has to
  // reach below the object it is given.
  Object& bush = g.world.CreateObject("Bush", &bushes);
  // Kept inactive until the tween is set up, so autoplay is already off when the bush goes live.
  bush.SetActive(false);
  TweenAnimation& shake = bush.AddComponent<TweenAnimation>();
  shake.kind = TweenAnimation::Kind::ShakeRotation;
  shake.endValue = {0, 8, 0, 0};
  shake.duration = 0.6f;
  shake.autoplay = false;
  bush.SetActive(true);
  auto& journey = static_cast<CubJourney&>(*s.mission);
  journey.Bushes = &bushes;
  journey.BushesViberate();
  g.StepSeconds(0.45f);
  EXPECT_FALSE(shake.GetTween().IsPlaying());
  g.StepSeconds(kJustAfter);
  EXPECT_TRUE(shake.GetTween().IsPlaying());
  // The 0.6 s shake ends within this second, so movement seen after the next request belongs to a
  // new shake.
  g.StepSeconds(1);
  journey.BushesViberate();  // again: they shake again
  g.StepSeconds(0.55f);
  EXPECT_TRUE(shake.GetTween().IsPlaying());

  journey.Levelcomplete();
  g.Step(2);
  EXPECT_TRUE(g.IsOn("Canvas/LevelCompletePanel"));
  EXPECT_EQ(g.LogCount("current level : 1"), 1);
}

// --- hide the cub ---

TEST(HideTheCub, TheWarningShowsWhenTheLevelStartsAndTheStartFlagIsConsumed) {
  Mission s(Members()[3]);
  GameScene& g = s.g;
  g.Gm().IsLevelStart = true;
  g.Step();
  EXPECT_FALSE(g.Gm().IsLevelStart) << "after the first frame of play, the flag reads false";
  EXPECT_EQ(g.LogCount("01"), 1);
  // Just past this row's prompt delay of 1 s.
  g.StepSeconds(1.1f);
  EXPECT_EQ(g.TextAt(kToastLabel), "Look around Hyena is Coming Toward you");
}

TEST(HideTheCub, TheCallButtonCallsTheLionKingAndCutSceneOneFollowsHalfASecondLater) {
  Mission s(Members()[3]);
  GameScene& g = s.g;
  s.AddCutScenes();
  auto& hide = static_cast<HideTheCub&>(*s.mission);
  // Shown by hand here; in play it comes up together with the task reward panel.
  g.SetOn("Canvas/CallButton", true);
  EXPECT_TRUE(g.TapObject("Canvas/CallButton"));
  EXPECT_TRUE(hide.IsCalled);
  g.StepSeconds(0.45f);
  EXPECT_EQ(g.LogCount("Enable CutScene"), 0);
  g.StepSeconds(kJustAfter);
  EXPECT_EQ(g.LogCount("Enable CutScene"), 1);
  // A cast to a reference throws on the wrong type instead of giving null.
  EXPECT_EQ(dynamic_cast<CutSceneManager&>(*g.Gm().cutSceneManager).CurrentCutSceneIndex, 1);
  EXPECT_TRUE(hide.IsCalled) << "for the rest of the level";
}

// --- the food hunt ---

TEST(FoodHuntManager, TheAppleCounterShowsFromTheStartAndAnInstructionClosesTheTaskPanel5SecondsLater) {
  Mission s(Members()[1]);
  GameScene& g = s.g;
  EXPECT_TRUE(g.IsOn("Canvas/GamePlay/FruitCounter"));
  g.SetOn("Canvas/TaskInstructionPanel", true);
  static_cast<FoodHuntManager&>(*s.mission).PromptMessages = {"SHAKE THE TREE"};
  static_cast<FoodHuntManager&>(*s.mission).ShowPromptMessage(0);
  // The 5 s count from the request, not from the moment the message shows 1 s later: the panel is
  // still up at 4.95 s and gone at 5.05 s.
  g.StepSeconds(5 - kJustBefore);
  EXPECT_TRUE(g.IsOn("Canvas/TaskInstructionPanel"));
  g.StepSeconds(kJustAfter);
  EXPECT_FALSE(g.IsOn("Canvas/TaskInstructionPanel"));
}

TEST(FoodHuntManager, HideGamePlayKeepsThePanelButTakesThePathAndJumpButtonsAway) {
  Mission s(Members()[1]);
  GameScene& g = s.g;
  auto& hunt = static_cast<FoodHuntManager&>(*s.mission);
  // Off beforehand, so the next check proves that HideGamePlay itself switches the panel on.
  g.SetOn(kGamePlay, false);
  hunt.HideGamePlay();
  EXPECT_TRUE(g.IsOn(kGamePlay));
  for (const char* b : {"PathOnButton", "PathOffButton", "JumpButton"})
    EXPECT_FALSE(g.IsOn(std::string(kGamePlay) + "/" + b)) << b;
  // Brings back one button of the path pair only, unlike CubJourney's UnHideButton, which shows
  // both.
  hunt.UnHideGamePlay();
  EXPECT_TRUE(g.IsOn("Canvas/GamePlay/PathOnButton"));
  EXPECT_TRUE(g.IsOn("Canvas/GamePlay/JumpButton"));
  EXPECT_FALSE(g.IsOn("Canvas/GamePlay/PathOffButton"));
}

}  // namespace
}  // namespace jp::test
