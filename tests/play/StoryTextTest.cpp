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

TEST(StoryText, EachCueTypesTheNextLineAndCuesPastTheLastChangeNothing) {
  GameScene g;
  g.Start();
  CutSceneManager* cuts = g.world.FindFirst<CutSceneManager>();
  ASSERT_NE(cuts, nullptr);
  Object& scene = g.world.CreateObject("StoryCut");
  scene.SetActive(false);
  CutSceneController& cut = scene.AddComponent<CutSceneController>();
  cut.CutSceneStory = {"The pride <b>wakes</b>.", "Go!"};
  cuts->AllCutScenes = {Ref<Object>(&scene)};
  g.Gm().StartRoutine(g.Gm().ShowCutScene(0, 0));
  g.Step(3);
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
    g.store->SetInt(PlayerPrefsManager::kTutorialCompleted, c.tutorialDone ? 1 : 0);
    g.Start();
    CutSceneManager* cuts = g.world.FindFirst<CutSceneManager>();
    ASSERT_NE(cuts, nullptr);
    Object& scene = g.world.CreateObject("Cut");
    scene.SetActive(false);
    CutSceneController& cut = scene.AddComponent<CutSceneController>();
    cut.IsStartUpCutScene = c.kind == Kind::Opening;
    cut.IsLevelCompleteCutScene = c.kind == Kind::Closing;
    cuts->AllCutScenes = {Ref<Object>(&scene)};
    g.SetOn("Canvas/LevelDescriptionPanel", false);
    g.Gm().StartRoutine(g.Gm().ShowCutScene(0, 0));
    g.Step(3);
    ASSERT_TRUE(scene.ActiveSelf());
    EXPECT_FALSE(g.IsOn("Canvas/GamePlay")) << "the cut scene has the screen";
    EXPECT_TRUE(g.IsOn("Canvas/SkipCutSceneButton"));
    if (c.skipped) {
      EXPECT_TRUE(g.Tap("SkipCutScene"));
    } else {
      cut.DestroyCutScene();
    }
    g.Step(2);
    EXPECT_TRUE(g.IsOn(c.shown));
    EXPECT_FALSE(g.IsOn("Canvas/SkipCutSceneButton"));
    EXPECT_EQ(g.IsOn("Canvas/GamePlay"), c.skipped || std::string(c.shown) == "Canvas/GamePlay");
    EXPECT_EQ(g.LogCount("levelcomplete cutsceene"), c.kind == Kind::Closing ? 1 : 0);
    g.StepSeconds(0.2f);
    EXPECT_FALSE(scene.ActiveSelf()) << "it switches itself off 0.15 s later";
  }
}

}  // namespace
}  // namespace jp::test
