// A cut scene's story lines in the gameplay scene: the story label types each line
// out, and story cues beyond the last line leave the label as it is.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace jp::test
