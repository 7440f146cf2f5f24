// The offers in the gameplay scene: the path offer until it is taken, and the
// earn-coins offer once; and the places in a level where a player meets them.
#include <gtest/gtest.h>

#include "engine/animal/AnimalController.h"
#include "game/play/GameManager.h"
#include "game/rewards/OfferZone.h"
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

TEST_F(PopUpTest, TheLevelStartsWithTheEarnCoinsOfferStanding) {
  EXPECT_FALSE(g.Gm().IsTaskComplete) << "the gameplay scene opens the offer in every level";
}

// Collide closes the panel at once; the offer, while it stands, opens it two
// frames later (the delayed call at the next frame, then the routine's wait).
TEST(EarnCoinsOffer, OpensTwoFramesAfterCollideAndOnlyOnce) {
  struct Case {
    const char* name;
    bool taskComplete;  // IsTaskComplete before the first Collide
    int collides;       // calls of Collide, one frame apart
    bool panelBefore;   // the panel is open when Collide comes
    int shown;          // "Popup shown!" lines in the end
    bool openAtEnd;
  } cases[] = {
      {"the offer stands", false, 1, false, 1, true},
      {"an open panel closes first, then opens again", false, 1, true, 1, true},
      {"the task counts as done: it only closes", true, 1, true, 0, false},
      {"a second Collide after the showing only closes", false, 2, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameScene g;
    g.store->SetInt("TutorialCompleted", 1);
    g.Start();
    ASSERT_TRUE(g.Tap("LevelDescriptionPlay"));
    PopUpManager& p = *g.world.FindFirst<PopUpManager>();
    g.Gm().IsTaskComplete = c.taskComplete;
    g.SetOn(kCoinsOffer, c.panelBefore);
    for (int i = 0; i < c.collides; ++i) {
      p.Collide();
      EXPECT_FALSE(g.IsOn(kCoinsOffer)) << "closed at once";
      g.Step();
      EXPECT_FALSE(g.IsOn(kCoinsOffer)) << "not yet after one frame";
      g.Step();
      EXPECT_EQ(g.IsOn(kCoinsOffer), i == 0 && !c.taskComplete) << "Collide " << i;
    }
    g.Step(5);
    EXPECT_EQ(g.LogCount("Popup shown!"), c.shown);
    EXPECT_EQ(g.IsOn(kCoinsOffer), c.openAtEnd);
    EXPECT_TRUE(g.Gm().IsTaskComplete) << "shown, or done from the start";
  }
}

TEST_F(PopUpTest, TheEarnCoinsOfferPaysOnceAndItsCloseButtonGivesThePlayBack) {
  ASSERT_NE(popups, nullptr);
  popups->Collide();
  g.Step(2);
  ASSERT_TRUE(g.IsOn(kCoinsOffer));
  EXPECT_FALSE(g.Gm().InPlay()) << "the animal waits while the offer is open";
  ASSERT_TRUE(g.Tap("TaskRewardCoins"));
  EXPECT_FALSE(g.Tap("TaskRewardCoins")) << "one payout per showing";
  g.StepSeconds(3);  // the coins fly to the counter and the close button unlocks
  EXPECT_EQ(g.LogCount("ShowAdReward"), 1);
  EXPECT_FLOAT_EQ(g.Cash(), 200);
  ASSERT_TRUE(g.Tap("CloseTaskRewardPanel"));
  EXPECT_FALSE(g.IsOn(kCoinsOffer));
  EXPECT_TRUE(g.IsOn("Canvas/GamePlay"));
  EXPECT_TRUE(g.Gm().InPlay());
}

// The zone is all a level needs: the player walks in and meets the offer.
TEST(OfferZone, TheAnimalWalkingInDuringPlayMeetsTheZonesOfferOnce) {
  struct Case {
    OfferZone::Kind offer;
    const char* panel;
  } cases[] = {{OfferZone::Kind::Path, "Canvas/PathAdpanel"}, {OfferZone::Kind::Coins, "Canvas/TaskCompleteRewardPanel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    GameScene g;
    g.store->SetInt("TutorialCompleted", 1);
    g.Start();
    Object& zone = g.world.CreateObject("Zone");
    OfferZone& offers = zone.AddComponent<OfferZone>();
    offers.Offer = c.offer;
    Object& animal = g.Gm().ActivePlayer->GetObject();
    offers.OnTriggerEntered(animal);  // before play: the animal is only being placed
    g.Step(3);
    EXPECT_FALSE(g.IsOn(c.panel));
    ASSERT_TRUE(g.Tap("LevelDescriptionPlay"));
    Object& stick = g.world.CreateObject("Stick");  // untagged: not the animal
    offers.OnTriggerEntered(stick);
    g.Step(3);
    EXPECT_FALSE(g.IsOn(c.panel));
    offers.OnTriggerEntered(animal);
    g.Step(3);
    EXPECT_TRUE(g.IsOn(c.panel));
    EXPECT_EQ(g.LogCount("Popup shown!"), 1);
    g.SetOn(c.panel, false);
    offers.OnTriggerEntered(animal);  // walking in again asks no more
    g.Step(3);
    EXPECT_FALSE(g.IsOn(c.panel));
  }
}

}  // namespace
}  // namespace jp::test
