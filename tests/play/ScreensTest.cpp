// The gameplay screens: the cash label, the level bar, the complete screen's
// reward and the sounds of the two end-of-level sequences.
#include <gtest/gtest.h>

#include <climits>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/play/GameManager.h"
#include "game/play/UiManager.h"
#include "game/progress/PlayerPrefsManager.h"
#include "game/rewards/CashCollectionControll.h"
#include "tests/play/GameSceneFixture.h"

namespace jp::test {
namespace {

const std::string kCashLabel = "Canvas/GamePlay/CashCounter/Text";
const std::string kRewardLabel = "Canvas/LevelCompletePanel/Card/Reward/Text";

TEST(CashLabel, ShowsTheStoredCashTruncatedAndStoresBeforeShowing) {
  GameScene g;
  g.store->SetFloat(PlayerPrefsManager::kTotalCash, 99.9f);
  g.Start();
  EXPECT_EQ(g.TextAt(kCashLabel), "99");
  g.Ui().AddCashUpdate(0.2f);
  EXPECT_EQ(g.TextAt(kCashLabel), "100");
  EXPECT_NEAR(g.Cash(), 100.1f, 1e-4f);
  g.Ui().UpdateCashCountTxt({5000, -300, 7}, 1);  // where the coin was picked up does not matter
  EXPECT_EQ(g.TextAt(kCashLabel), "101");
  // Truncation goes toward zero: a debt under one shows as 0, not -1.
  g.store->SetFloat(PlayerPrefsManager::kTotalCash, -101.6f);
  g.Ui().AddCashUpdate(101);
  EXPECT_EQ(g.TextAt(kCashLabel), "0");
}

// The reward is 100 + 10 per level of the stored "currentLevel" property, whose
// remainder by the number of levels keeps the stored value's sign.
TEST(CompleteScreen, ShowsAndHandsTheRewardToTheCashEffect) {
  struct Case {
    int levels;
    int stored;  // "currentLevel"; INT_MIN: absent (a fresh store)
    int reward;
  } cases[] = {
      {1, INT_MIN, 90},
      {5, 3, 120},   // 3 mod 5 - 1 = 2
      {5, 7, 110},   // 7 mod 5 - 1 = 1
      {5, -2, 70},   // -2 mod 5 - 1 = -3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("levels " + std::to_string(c.levels) + ", stored " + std::to_string(c.stored));
    GameScene g;
    if (c.stored != INT_MIN) g.store->SetInt("currentLevel", c.stored);
    g.Start();
    g.Gm().LevelManager.resize(c.levels, g.Gm().LevelManager.front());
    g.Find(kRewardLabel)->GetComponent<Text>()->SetText("");  // the scene's own text is not the answer
    g.Gm().StartRoutine(g.Gm().LevelComplete(0));
    g.Step(3);
    ASSERT_TRUE(g.IsOn("Canvas/LevelCompletePanel"));
    EXPECT_EQ(g.TextAt(kRewardLabel), std::to_string(c.reward));
    CashCollectionControll* effect = &g.CompletePayout();
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->totalCash, static_cast<float>(c.reward));
    EXPECT_FLOAT_EQ(g.Cash(), 100) << "the effect pays the reward out, not the screen";
  }
}

TEST(CompleteScreen, TargetCounterFillsTheBarAndCompletesOnTheLastTarget) {
  GameScene g;
  g.Start();
  g.Gm().totalTarget = 3;
  Slider* bar = g.Find("Canvas/GamePlay/LevelBar")->GetComponent<Slider>();
  const float expected[] = {1.0f / 3, 2.0f / 3, 1};
  for (float ratio : expected) {
    EXPECT_FALSE(g.IsOn("MainCamera/Confetti"));
    g.Ui().TargetCounter();
    EXPECT_FLOAT_EQ(bar->value, ratio);
  }
  EXPECT_TRUE(g.IsOn("MainCamera/Confetti"));
  g.StepSeconds(0.9f);
  EXPECT_FALSE(g.IsOn("Canvas/LevelCompletePanel"));
  g.StepSeconds(0.2f);
  EXPECT_TRUE(g.IsOn("Canvas/LevelCompletePanel"));
  EXPECT_EQ(PlayerPrefsManager::TotalCompletedLevels(), 0) << "the bar shows the screen; it does not progress";
}

// Each end sequence plays its own sound a frame after the controller's.
TEST(EndSequences, SoundsComeOneFrameApart) {
  struct Case {
    bool complete;
    std::string first, second, panel;
  } cases[] = {
      {true, "GameComplete", "GameComplete", "Canvas/LevelCompletePanel"},
      {false, "LevelFailed", "GameOver", "Canvas/LevelFailedPanel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    GameScene g;
    g.store->SetInt(PlayerPrefsManager::kTutorialCompleted, 1);
    g.Start();
    ASSERT_TRUE(g.Tap("LevelDescriptionPlay"));
    const std::size_t before = g.platform->Recorder()->History().size();
    GameManager& gm = g.Gm();
    gm.StartRoutine(c.complete ? gm.LevelComplete(0) : gm.LevelFailed(0));
    g.Step(4);
    std::vector<PlayRecord> played;
    const auto& history = g.platform->Recorder()->History();
    for (std::size_t i = before; i < history.size(); ++i)
      if (history[i].kind == PlayKind::Sound) played.push_back(history[i]);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].name, c.first);
    EXPECT_EQ(played[1].name, c.second);
    EXPECT_NEAR(played[1].realTime - played[0].realTime, GameScene::kDelta, 1e-6);
    EXPECT_TRUE(g.IsOn(c.panel));
    if (!c.complete) {
      EXPECT_EQ(PlayerPrefsManager::CurrentLevel, 0);
      EXPECT_EQ(g.store->GetInt(PlayerPrefsManager::kTotalCompletedLevels, -1), -1) << "failure stores nothing";
    }
  }
}

}  // namespace
}  // namespace jp::test
