// The offers in the gameplay scene: the path offer until it is taken, and the
// earn-coins offer once.
#include <gtest/gtest.h>

#include "game/play/GameManager.h"
#include "game/rewards/PopUpManager.h"
#include "tests/play/GameSceneFixture.h"

namespace jp::test {
namespace {

const std::string kPathOffer = "Canvas/PathAdpanel";
const std::string kCoinsOffer = "Canvas/TaskCompleteRewardPanel";

class PopUpTest : public ::testing::Test {
 protected:
  PopUpTest() {
    g.store->SetInt("TutorialCompleted", 1);
    g.Start();
    EXPECT_TRUE(g.Tap("LevelDescriptionPlay"));
    popups = g.world.FindFirst<PopUpManager>();
  }
  GameScene g;
  PopUpManager* popups = nullptr;
};

TEST_F(PopUpTest, ThePathOfferOpensUntilItIsTaken) {
  ASSERT_NE(popups, nullptr);
  popups->ShowPathBtnFn();
  EXPECT_FALSE(g.IsOn(kPathOffer));  // the next frame
  g.Step();
  EXPECT_TRUE(g.IsOn(kPathOffer));
  EXPECT_EQ(g.LogCount("Popup shown!"), 1);
  ASSERT_TRUE(g.Tap("ClosePathAdsPanel"));  // "no" leaves the offer standing
  EXPECT_FALSE(g.IsOn(kPathOffer));
  popups->ShowPathBtnFn();
  g.Step();
  EXPECT_TRUE(g.IsOn(kPathOffer));
  ASSERT_TRUE(g.Tap("StartPathAd"));  // taken: the path is on, with its off button; the offer button goes
  EXPECT_TRUE(g.Gm().IsPathEnable);
  EXPECT_FALSE(g.IsOn("Canvas/GamePlay/PathOnButton"));
  EXPECT_TRUE(g.IsOn("Canvas/GamePlay/PathOffButton"));
  EXPECT_FALSE(g.IsOn("Canvas/GamePlay/PathAdButton"));
  popups->YesBtnfn();  // on its own it brings the path-on button back
  EXPECT_TRUE(g.IsOn("Canvas/GamePlay/PathOnButton"));
  popups->ShowPathBtnFn();
  g.Step(2);
  EXPECT_FALSE(g.IsOn(kPathOffer));
  EXPECT_EQ(g.LogCount("Popup shown!"), 2);
}

TEST_F(PopUpTest, TheEarnCoinsOfferShowsOnceAndNotAtAllWhenTheTaskIsDone) {
  g.SetOn(kCoinsOffer, true);
  popups->Collide();  // the task counts as complete from the start: it only closes
  g.Step(3);
  EXPECT_FALSE(g.IsOn(kCoinsOffer));
  g.Gm().IsTaskComplete = false;
  popups->Collide();
  EXPECT_FALSE(g.IsOn(kCoinsOffer));
  g.Step(3);
  EXPECT_TRUE(g.IsOn(kCoinsOffer));
  EXPECT_TRUE(g.Gm().IsTaskComplete);
  popups->Collide();
  g.Step(3);
  EXPECT_FALSE(g.IsOn(kCoinsOffer));
  EXPECT_EQ(g.LogCount("Popup shown!"), 1);
}

}  // namespace
}  // namespace jp::test
