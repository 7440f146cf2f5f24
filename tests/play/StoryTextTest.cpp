// A cut scene's story lines in the gameplay scene: the story label types each line
// out, and story cues beyond the last line leave the label as it is; and how a cut
// scene hands the screen back when it ends by itself or is skipped.
#include <gtest/gtest.h>

#include "game/progress/PlayerPrefsManager.h"
#include "game/tutorial/TutorialGamePlay.h"

#include "game/cutscenes/CutSceneController.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/play/GameManager.h"
#include "tests/play/GameSceneFixture.h"

namespace jp::test {
namespace {

const std::string kStoryLabel = "Canvas/CutSceneStoryPanel/CutSceneStoryText";

// A cut scene, switched off until it is shown, as the only one of the level's switcher.
CutSceneController& AddCutScene(GameScene& g, const std::string& name) {
  Object& scene = g.world.CreateObject(name);
  scene.SetActive(false);
  CutSceneController& cut = scene.AddComponent<CutSceneController>();
  if (CutSceneManager* cuts = g.world.FindFirst<CutSceneManager>()) cuts->AllCutScenes = {Ref<Object>(&scene)};
  else ADD_FAILURE() << "the gameplay scene has no cut-scene switcher";
  return cut;
}

// The first level, for a player who has done the tutorial or not, with a cut scene to show.
CutSceneController& StartWithCutScene(GameScene& g, bool tutorialDone) {
  g.store->SetInt(PlayerPrefsManager::kTutorialCompleted, tutorialDone ? 1 : 0);
  g.Start();
  return AddCutScene(g, "Cut");
}

// Asks for the cut scene as the level controller does; it plays from a frame later.
void ShowCutScene(GameScene& g) {
  g.Gm().StartRoutine(g.Gm().ShowCutScene(0, 0));
  g.Step(3);
}

// The cut scene's own end, or the Skip button.
void EndCutScene(GameScene& g, CutSceneController& cut, bool skipped) {
  if (skipped) {
    EXPECT_TRUE(g.Tap("SkipCutScene"));
  } else {
    cut.DestroyCutScene();
  }
}

TEST(StoryText, EachCueTypesTheNextLineAndCuesPastTheLastChangeNothing) {
  GameScene g;
  g.Start();
  CutSceneController& cut = AddCutScene(g, "StoryCut");
  cut.CutSceneStory = {"The pride <b>wakes</b>.", "Go!"};
  ShowCutScene(g);
  ASSERT_TRUE(g.IsOn("Canvas/CutSceneStoryPanel"));
  EXPECT_EQ(g.TextAt(kStoryLabel), "");

  cut.SetCutSceneStoryText();
  EXPECT_EQ(g.TextAt(kStoryLabel), "T");  // typed from the first character on
  g.StepSeconds(1);
  EXPECT_EQ(g.TextAt(kStoryLabel), "The pride <b>w</b><b>a</b><b>k</b><b>e</b><b>s</b>.");

  cut.SetCutSceneStoryText();
  g.StepSeconds(1);
  EXPECT_EQ(g.TextAt(kStoryLabel), "Go!");
  cut.SetCutSceneStoryText();  // no third line
  g.StepSeconds(1);
  EXPECT_EQ(g.TextAt(kStoryLabel), "Go!");
  EXPECT_EQ(cut.StoryIndex, 3);
}

// What comes back when a cut scene ends: the description for an opening cut scene, the
// complete screen for a closing one, else the controls, or the tutorial for a new player.
TEST(CutSceneHandBack, EachKindOfCutSceneGivesTheScreenToWhatComesNext) {
  enum class Kind { Opening, Closing, Mission };
  struct Case {
    const char* name;
    Kind kind;
    bool tutorialDone;
    bool skipped;
    const char* shown;  // the panel that comes back
  } cases[] = {
      {"opening: the description", Kind::Opening, true, false, "Canvas/LevelDescriptionPanel"},
      {"closing: the complete screen", Kind::Closing, true, false, "Canvas/LevelCompletePanel"},
      {"a mission's: the controls", Kind::Mission, true, false, "Canvas/GamePlay"},
      {"a mission's for a new player: the tutorial", Kind::Mission, false, false, "Canvas/TutorialPanel"},
      {"an opening skipped: the description and the controls", Kind::Opening, true, true, "Canvas/LevelDescriptionPanel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameScene g;
    CutSceneController& cut = StartWithCutScene(g, c.tutorialDone);
    const Object& scene = cut.GetObject();
    cut.IsStartUpCutScene = c.kind == Kind::Opening;
    cut.IsLevelCompleteCutScene = c.kind == Kind::Closing;
    g.SetOn("Canvas/LevelDescriptionPanel", false);
    ShowCutScene(g);
    ASSERT_TRUE(scene.ActiveSelf());
    EXPECT_FALSE(g.IsOn("Canvas/GamePlay")) << "the cut scene has the screen";
    EXPECT_TRUE(g.IsOn("Canvas/SkipCutSceneButton"));
    EndCutScene(g, cut, c.skipped);
    g.Step(2);
    EXPECT_TRUE(g.IsOn(c.shown));
    EXPECT_FALSE(g.IsOn("Canvas/SkipCutSceneButton"));
    EXPECT_EQ(g.IsOn("Canvas/GamePlay"), c.skipped || std::string(c.shown) == "Canvas/GamePlay");
    EXPECT_EQ(g.LogCount("levelcomplete cutsceene"), c.kind == Kind::Closing ? 1 : 0);
    g.StepSeconds(0.2f);
    EXPECT_FALSE(scene.ActiveSelf()) << "it switches itself off 0.15 s later";
  }
}

// The health bar and the race board belong to play: a cut scene takes them away with the
// controls, and they come back with whichever controls come back, the tutorial's too. A
// skipped opening brings the controls back behind the description panel; these wait for its PLAY.
TEST(CutSceneHandBack, TheHealthBarAndTheRaceBoardGoAndComeBackWithTheControls) {
  const std::string hud[] = {"Canvas/Hud/HealthBar", "Canvas/Hud/LeaderBoardGamePlayPanel"};
  struct Case {
    const char* name;
    bool tutorialDone;
    bool inPlay;  // a mission's cut scene in play, else the level's opening before PLAY
    bool skipped;
    const char* controls;  // what comes back
  } cases[] = {
      {"a mission's, ended", true, true, false, "Canvas/GamePlay"},
      {"a mission's, skipped", true, true, true, "Canvas/GamePlay"},
      {"a mission's for a new player, ended", false, true, false, "Canvas/TutorialPanel"},
      {"a mission's for a new player, skipped", false, true, true, "Canvas/TutorialPanel"},
      {"the opening, skipped", true, false, true, "Canvas/GamePlay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameScene g;
    CutSceneController& cut = StartWithCutScene(g, c.tutorialDone);
    const Object& scene = cut.GetObject();
    cut.IsStartUpCutScene = !c.inPlay;
    if (c.inPlay) {
      ASSERT_TRUE(g.Tap("LevelDescriptionPlay"));
      g.Step(2);
      for (const std::string& part : hud) ASSERT_TRUE(g.IsOn(part)) << part << " in play";
    } else {
      g.SetOn("Canvas/LevelDescriptionPanel", false);
    }
    ShowCutScene(g);
    ASSERT_TRUE(scene.ActiveSelf());
    for (const std::string& part : hud) EXPECT_FALSE(g.IsOn(part)) << part << " over the cut scene";
    EndCutScene(g, cut, c.skipped);
    g.StepSeconds(0.2f);
    ASSERT_FALSE(scene.ActiveSelf());
    EXPECT_TRUE(g.IsOn(c.controls));
    for (const std::string& part : hud) EXPECT_EQ(g.IsOn(part), c.inPlay) << part << " after the cut scene";
    if (c.inPlay) continue;
    ASSERT_TRUE(g.Tap("LevelDescriptionPlay"));
    g.Step(2);
    for (const std::string& part : hud) EXPECT_TRUE(g.IsOn(part)) << part << " once PLAY is pressed";
  }
}

}  // namespace
}  // namespace jp::test
