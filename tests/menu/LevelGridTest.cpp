// The level grid: one button per level record, captions and lock overlays from
// the stored level count, a click on an open level loads it behind the loading
// screen, a locked one or one that does not exist is refused, and the lock test
// reads the store at click time.
#include <gtest/gtest.h>

#include "game/menu/MainMenueManager.h"
#include "game/play/GameManager.h"
#include "game/progress/PlayerPrefsManager.h"
#include "tests/menu/MenuSceneFixture.h"

namespace jp::test {
namespace {

std::string Button(int level) { return kLevels + "/Level" + std::to_string(level + 1); }
int LastLevel(const MenuScene& m) { return static_cast<int>(m.Menu().AllLevelButtons.size()) - 1; }

// The level grid on screen, as the player reaches it.
void OpenGrid(MenuScene& m) {
  m.Start();
  m.OpenCarousel();
  ASSERT_TRUE(m.Tap("NextOfCharacterSelection"));
  ASSERT_TRUE(m.IsOn(kLevelPage));
}

TEST(LevelGridTest, LevelsUpToTheStoredCountAreOpen) {
  for (const int completed : {0, 3, 9, 25}) {
    SCOPED_TRACE(completed);
    MenuScene m;
    m.store->SetInt(PlayerPrefsManager::kTotalCompletedLevels, completed);
    m.Start();
    const MainMenueManager& menu = m.Menu();
    ASSERT_EQ(menu.AllLevelButtons.size(), m.Find(kLevels)->ChildCount());
    for (int i = 0; i < static_cast<int>(menu.AllLevelButtons.size()); ++i) {
      EXPECT_EQ(menu.AllLevelButtons[i].Get(), m.Find(Button(i)));
      EXPECT_EQ(m.TextAt(Button(i) + "/Caption"), "Level " + std::to_string(i + 1));
      EXPECT_EQ(m.Find(Button(i) + "/Lock")->ActiveSelf(), i > completed) << i;
    }
  }
}

// A button without a level behind it could only load an empty gameplay scene.
TEST(LevelGridTest, TheGridHasOneButtonPerLevelRecordAndNoClickGoesBeyond) {
  MenuScene m;
  m.store->SetInt(PlayerPrefsManager::kTotalCompletedLevels, 25);
  m.Start();
  const int buttons = static_cast<int>(m.Menu().AllLevelButtons.size());
  for (const int level : {buttons, buttons + 3, -1}) {
    m.Menu().LevelClicked(level);
    EXPECT_FALSE(m.IsOn(kLoading)) << level;
  }
  EXPECT_EQ(m.LogCount("Level Clicked"), 0);
  ASSERT_TRUE(m.Load(2));
  ASSERT_TRUE(GameManager::Instance);
  EXPECT_EQ(static_cast<int>(GameManager::Instance->LevelManager.size()), buttons);
}

TEST(LevelGridTest, AnOpenLevelLoadsTheGameplaySceneBehindTheLoadingScreen) {
  MenuScene m;
  m.store->SetInt(PlayerPrefsManager::kTotalCompletedLevels, 25);
  OpenGrid(m);
  const int last = LastLevel(m);
  const int sounds = static_cast<int>(m.Sounds().size());
  ASSERT_TRUE(m.TapObject(Button(last)));  // captioned with last + 1
  EXPECT_EQ(PlayerPrefsManager::CurrentLevel, last);
  EXPECT_EQ(m.LogCount("Level Clicked"), 1);
  EXPECT_TRUE(m.IsOn(kLoading));
  EXPECT_EQ(static_cast<int>(m.Sounds().size()), sounds) << "a level button gives no click feedback";
  m.StepSeconds(2.9f);
  EXPECT_EQ(m.TextAt(kLoading + "/BarLoadingPanel/Percentage"), "0%");
  EXPECT_EQ(m.ActiveScene(), 1);
  m.StepSeconds(4);  // a bar of at least 2 s, and a second at 100%
  EXPECT_EQ(m.ActiveScene(), 2);
  EXPECT_TRUE(GameManager::Instance);
  EXPECT_EQ(PlayerPrefsManager::CurrentLevel, last);
}

TEST(LevelGridTest, ALockedLevelIsRefusedAndSaysSoOnScreen) {
  MenuScene m;
  OpenGrid(m);
  PlayerPrefsManager::CurrentLevel = 0;
  ASSERT_TRUE(m.TapObject(Button(1)));
  EXPECT_EQ(m.LogCount("Level Locked"), 1);
  m.Step(2);
  EXPECT_EQ(m.Toast(), "LOCKED: FINISH THE LEVEL BEFORE");
  EXPECT_EQ(m.LogCount("Level Clicked"), 0);
  EXPECT_EQ(PlayerPrefsManager::CurrentLevel, 0);
  EXPECT_FALSE(m.IsOn(kLoading));
  EXPECT_TRUE(m.IsOn(kLevelPage));
  m.StepSeconds(4);
  EXPECT_EQ(m.ActiveScene(), 1);
}

TEST(LevelGridTest, TheLockTestReadsTheStoreAtClickTime) {
  MenuScene m;
  OpenGrid(m);
  const int last = LastLevel(m);
  m.store->SetInt(PlayerPrefsManager::kTotalCompletedLevels, last);  // after the grid was built
  EXPECT_TRUE(m.IsOn(Button(last) + "/Lock")) << "the overlays show the count of the menu's start";
  ASSERT_TRUE(m.TapObject(Button(last)));
  EXPECT_EQ(m.LogCount("Level Clicked"), 1);
  EXPECT_EQ(PlayerPrefsManager::CurrentLevel, last);
}

}  // namespace
}  // namespace jp::test
