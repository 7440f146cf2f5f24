// The menu's tutorial in the real menu scene: the steps from the first level's
// "Home" to the second level (what each shows, locks and unlocks, and the press
// that makes it), the ownership reset with its refund, the completed-tutorial
// answer and the testing switches.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/menu/MainMenueManager.h"
#include "game/progress/GameSettings.h"
#include "game/progress/PlayerPrefsManager.h"
#include "game/tutorial/TutorialMainMenu.h"
#include "tests/menu/MenuSceneFixture.h"

namespace jp::test {
namespace {

const std::string kSel = kCarousel + "/";
const std::string kBackFromAnimals = kSel + "BackFromCharacterSelection";
const std::string kBackFromLevels = kLevelPage + "/BackFromLevelManager";
const std::string kFaces = kSel + "CharacterSelectionBottomFaces/CharactersFacesParent/Face";

bool Enabled(const MenuScene& m, const std::string& path) {
  const Object* o = m.Find(path);
  const Button* b = o ? o->GetComponent<Button>() : nullptr;
  EXPECT_TRUE(b) << "no button at " << path;
  return b && b->Enabled();
}

// Every hand marker of the menu that shows.
std::set<std::string> HandsShown(const MenuScene& m) {
  std::set<std::string> shown;
  m.world.ForEachObject([&](Object& o) {
    if (o.name == "Hand" && o.ActiveInHierarchy()) shown.insert(o.Path());
  });
  return shown;
}

void PressBack(MenuScene& m) {
  m.engine.input.QueueKey("Escape", true);
  m.Step();
  m.engine.input.QueueKey("Escape", false);
  m.Step();
}

// A player sent home from the first level at step 6, with the cash the level paid.
class MenuTutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m.store->SetFloat(PlayerPrefsManager::kTotalCash, 190);
    m.store->SetInt(PlayerPrefsManager::kTotalCompletedLevels, 1);
    m.store->SetInt(PlayerPrefsManager::kIsShowSettingsPanel, 0);
    // The run began at the menu, whose "Play" led into the first level.
    PlayerPrefsManager::IsWelcomeBackChecked = true;
    PlayerPrefsManager::IsTutorialStarted = true;
    PlayerPrefsManager::TutorialCurrentStep = 6;
    m.Start();
  }
  MenuScene m;
};

TEST_F(MenuTutorialTest, EachHandMarkedPressMakesTheNextStepAndOnlyItsButtonsLeadOn) {
  struct Case {
    const char* press;  // the command the hand points at; "" for the menu's start
    int step;
    std::string hand;                  // the one hand on screen afterwards
    std::vector<std::string> locked;   // buttons that do nothing
    std::vector<std::string> open;     // buttons that work
    std::string page;
  } cases[] = {
      {"", 6, kSel + "NextCharacterButton/Hand",
       {kBackFromAnimals, kSel + "PreviousCharacterButton", kSel + "NextCharacterSelectionButton", kSel + "SelectButton",
        kFaces + "0", kFaces + "2"},
       {kSel + "NextCharacterButton"}, kCarousel},
      {"NextCharacter", 7, kSel + "BuyCharacterButton/Hand",
       {kBackFromAnimals, kSel + "NextCharacterButton", kSel + "NextCharacterSelectionButton", kSel + "SelectButton"},
       {kSel + "BuyCharacterButton"}, kCarousel},
      {"BuyCharacter", 8, kSel + "SelectButton/Hand", {kBackFromAnimals, kSel + "NextCharacterSelectionButton"},
       {kSel + "SelectButton"}, kCarousel},
      {"SelectCharacter", 9, kSel + "NextCharacterSelectionButton/Hand", {kBackFromAnimals, kSel + "SelectButton"},
       {kSel + "NextCharacterSelectionButton"}, kCarousel},
      {"NextOfCharacterSelection", 10, kLevels + "/Level2/Hand", {kBackFromLevels, kLevels + "/Level1"},
       {kLevels + "/Level2"}, kLevelPage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    if (*c.press) {
      ASSERT_TRUE(m.Tap(c.press));
    }
    EXPECT_EQ(PlayerPrefsManager::TutorialCurrentStep, c.step);
    EXPECT_EQ(HandsShown(m), std::set<std::string>{c.hand});
    for (const std::string& path : c.locked) EXPECT_FALSE(Enabled(m, path)) << path;
    for (const std::string& path : c.open) EXPECT_TRUE(Enabled(m, path)) << path;
    EXPECT_FALSE(m.IsOn(kMainPage));
    // The back key keeps to the page the tutorial holds, as the locked back button does.
    PressBack(m);
    EXPECT_TRUE(m.IsOn(c.page));
  }
  EXPECT_TRUE(m.Bought(1));
  EXPECT_EQ(PlayerPrefsManager::SelectedCharacterIndex, 1);
  // The second level, with the step the gameplay scene continues from.
  ASSERT_TRUE(m.TapObject(kLevels + "/Level2"));
  EXPECT_TRUE(m.IsOn(kLoading));
  EXPECT_EQ(PlayerPrefsManager::CurrentLevel, 1);
  EXPECT_EQ(PlayerPrefsManager::TutorialCurrentStep, 10);
  EXPECT_TRUE(HandsShown(m).empty());
}

// The later steps lock the buttons that could undo a failed press, so a press
// that fails keeps its step and its hand: the player can try again.
TEST_F(MenuTutorialTest, APurchaseShortOfCashKeepsTheHandOnBuy) {
  m.store->SetFloat(PlayerPrefsManager::kTotalCash, 40);
  ASSERT_TRUE(m.Tap("NextCharacter"));
  ASSERT_TRUE(m.Tap("BuyCharacter"));
  EXPECT_TRUE(m.IsOn(kNotEnough));
  EXPECT_EQ(PlayerPrefsManager::TutorialCurrentStep, 7);
  EXPECT_FALSE(m.Bought(1));
  ASSERT_TRUE(m.Tap("BackFromNotEnoughPanel"));
  EXPECT_EQ(HandsShown(m), std::set<std::string>{kSel + "BuyCharacterButton/Hand"});
  EXPECT_FALSE(Enabled(m, kSel + "SelectButton"));
}

TEST_F(MenuTutorialTest, StepsOutsideTheMenusAreOnlyStored) {
  TutorialMainMenu& tutorial = *m.world.FindFirst<TutorialMainMenu>();
  const std::set<std::string> hands = HandsShown(m);
  for (const int step : {3, 11, -1}) {
    tutorial.ActivateStep(step);
    EXPECT_EQ(PlayerPrefsManager::TutorialCurrentStep, step);
    EXPECT_EQ(HandsShown(m), hands);
  }
}

// --- the ownership reset ---

struct ResetCase {
  const char* name;
  std::vector<int> bought;  // besides the lion
  int completed;            // the stored tutorial-completed value
  bool startedThisRun;      // IsTutorialStarted already set
  float cashAfter;          // from 10
  std::vector<int> ownedAfter;
};

TEST(MenuTutorialReset, AnUnfinishedTutorialTakesBackEveryAnimalButTheFirstAndReturnsWhatTheyCost) {
  // The lioness costs 150, the cub 300, the elder lion 600.
  const ResetCase cases[] = {
      {"two bought", {1, 2}, 0, false, 460, {0}},
      {"all bought", {1, 2, 3}, 0, false, 1060, {0}},
      {"none bought", {}, 0, false, 10, {0}},
      {"tutorial completed", {1, 2}, 1, false, 10, {0, 1, 2}},
      {"already reset in this run", {1, 3}, 0, true, 10, {0, 1, 3}},
  };
  for (const ResetCase& c : cases) {
    SCOPED_TRACE(c.name);
    MenuScene m;
    m.store->SetFloat(PlayerPrefsManager::kTotalCash, 10);
    m.store->SetInt(PlayerPrefsManager::kTutorialCompleted, c.completed);
    m.store->SetString(PlayerPrefsManager::CharacterBoughtKey(0), "true");
    for (const int id : c.bought) m.store->SetString(PlayerPrefsManager::CharacterBoughtKey(id), "true");
    PlayerPrefsManager::IsTutorialStarted = c.startedThisRun;
    m.Start();
    EXPECT_FLOAT_EQ(m.Cash(), c.cashAfter);
    for (int id = 0; id < 4; ++id) {
      const bool owned = std::find(c.ownedAfter.begin(), c.ownedAfter.end(), id) != c.ownedAfter.end();
      EXPECT_EQ(m.Bought(id), owned) << id;
    }
    EXPECT_EQ(PlayerPrefsManager::IsTutorialStarted, c.completed == 0);
    EXPECT_EQ(m.TextAt("Canvas/CashCounter/TotalCashText"), std::to_string(static_cast<int>(c.cashAfter)));
  }
}

TEST(MenuTutorialReset, NothingIsRefundedTwiceAcrossMenuStartsAndAppStarts) {
  MenuScene m;
  m.store->SetFloat(PlayerPrefsManager::kTotalCash, 0);
  m.store->SetString(PlayerPrefsManager::CharacterBoughtKey(1), "true");
  m.Start();
  EXPECT_FLOAT_EQ(m.Cash(), 150);
  ASSERT_TRUE(m.Load(1));  // "Home" from a level: the same run of the app
  m.Step();
  EXPECT_FLOAT_EQ(m.Cash(), 150);
  PlayerPrefsManager::ResetStatics();  // the next run of the app, on the same store
  ASSERT_TRUE(m.Load(1));
  m.Step();
  EXPECT_FLOAT_EQ(m.Cash(), 150);
  EXPECT_FALSE(m.Bought(1));
  EXPECT_TRUE(m.Bought(0));
}

// --- completion and the testing switches ---

TEST(MenuTutorialDone, TheTutorialIsCompletedOnlyByAStoredOne) {
  const std::pair<int, bool> cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
  for (const auto& [stored, completed] : cases) {
    MenuScene m;
    m.store->SetInt(PlayerPrefsManager::kTutorialCompleted, stored);
    m.Start();
    EXPECT_EQ(m.world.FindFirst<TutorialMainMenu>()->IsGameTutorialCompleted(), completed) << stored;
  }
}

TEST(MenuTutorialDone, ACompletedTutorialIgnoresItsStepsAndLeavesTheMenuAlone) {
  MenuScene m;
  m.store->SetInt(PlayerPrefsManager::kTutorialCompleted, 1);
  PlayerPrefsManager::TutorialCurrentStep = 6;  // as if the first level had just sent the player home
  m.Start();
  EXPECT_TRUE(m.IsOn(kMainPage));
  EXPECT_FALSE(m.IsOn(kCarousel));
  m.world.FindFirst<TutorialMainMenu>()->ActivateStep(7);
  EXPECT_EQ(PlayerPrefsManager::TutorialCurrentStep, 6);
  EXPECT_TRUE(HandsShown(m).empty());
}

TEST(MenuTutorialDone, TheTestingSwitchesCompleteTheTutorialAndOpenEveryLevel) {
  MenuScene m;
  m.store->SetString(PlayerPrefsManager::CharacterBoughtKey(2), "true");
  ASSERT_TRUE(m.Load(1));
  auto settings = std::make_shared<GameSettings>();
  settings->IsTutorialCompletedForTestingOnly = true;
  settings->IsAllLevelsCompeletedForTestingOnly = true;
  m.world.FindFirst<TutorialMainMenu>()->gameSettings = settings;
  PlayerPrefsManager::CurrentLevel = 3;
  m.Step();  // the tutorial's first run
  EXPECT_EQ(PlayerPrefsManager::IsTutorialCompleted(), 1);
  EXPECT_EQ(m.store->GetInt(PlayerPrefsManager::kIsShowSettingsPanel, 0), 1);
  EXPECT_EQ(PlayerPrefsManager::TutorialCurrentStep, 11);
  EXPECT_EQ(PlayerPrefsManager::TotalCompletedLevels(), static_cast<int>(m.Menu().AllLevelButtons.size()) - 1);
  EXPECT_EQ(PlayerPrefsManager::CurrentLevel, 0);
  // The reset ran before the switch completed the tutorial: the cub was taken back.
  EXPECT_FALSE(m.Bought(2));
}

}  // namespace
}  // namespace jp::test
