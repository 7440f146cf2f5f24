// The character carousel: moving through the animals, buying one with cash
// (price and flag stored together), selecting an owned one, the gate to the
// level grid, the face highlight and the menu's prompt toast.
#include <gtest/gtest.h>

#include "engine/animal/AnimalController.h"
#include "game/menu/MainMenueManager.h"
#include "game/menu/UIManagerMainMenue.h"
#include "game/progress/PlayerPrefsManager.h"
#include "tests/menu/MenuSceneFixture.h"

namespace jp::test {
namespace {

const std::string kBuy = kCarousel + "/BuyCharacterButton";
const std::string kNext = kCarousel + "/NextCharacterSelectionButton";
const std::string kPrice = kCarousel + "/CharacterPriceText";
const std::string kPriceBG = kCarousel + "/CharacterPriceBG";
const std::string kForward = kCarousel + "/NextCharacterButton";
const std::string kBack = kCarousel + "/PreviousCharacterButton";

// Stage models alive at the end of the frame (destroyed ones are gone by then).
int ModelsOnStage(const MenuScene& m) {
  int count = 0;
  m.world.ForEachObject([&](Object& o) {
    if (!o.Parent() && o.GetComponent<AnimalController>()) ++count;
  });
  return count;
}

TEST(CarouselTest, StepsThroughTheAnimalsAndHidesTheArrowAtEachEnd) {
  MenuScene m;
  m.Start();
  m.OpenCarousel();
  MainMenueManager& menu = m.Menu();
  const int last = static_cast<int>(menu.AllCharactersInfo.size()) - 1;
  EXPECT_FALSE(m.IsOn(kBack));
  for (int i = 1; i <= last; ++i) {
    ASSERT_TRUE(m.Tap("NextCharacter"));
    EXPECT_EQ(menu.CharacterIndex, i);
    EXPECT_TRUE(m.IsOn(kBack));
    EXPECT_EQ(m.IsOn(kForward), i < last);
    EXPECT_EQ(m.TextAt(kCarousel + "/InfoCard/CharacterNameText"), menu.AllCharactersInfo[i]->CharacterName);
    EXPECT_FLOAT_EQ(m.Ui().Feature1->value, menu.AllCharactersInfo[i]->Feature1);
    EXPECT_EQ(m.TextAt(kPrice), std::to_string(menu.AllCharactersInfo[i]->CharacterPrice));
    EXPECT_EQ(m.SelectLabel(), "SELECT");
    EXPECT_EQ(ModelsOnStage(m), 1);
  }
  // At the last animal a forward move (from a scene event) makes the same animal again.
  const std::string lastName = menu.ActiveCharacter->GetObject().name;
  m.Send("NextCharacter");
  m.Step();
  EXPECT_EQ(menu.CharacterIndex, last);
  EXPECT_EQ(menu.ActiveCharacter->GetObject().name, lastName);
  EXPECT_EQ(ModelsOnStage(m), 1);
  for (int i = last - 1; i >= 0; --i) ASSERT_TRUE(m.Tap("PreviousCharacter"));
  EXPECT_EQ(menu.CharacterIndex, 0);
  EXPECT_FALSE(m.IsOn(kBack));
  EXPECT_TRUE(m.IsOn(kForward));
  EXPECT_EQ(m.SelectLabel(), "SELECTED");
  EXPECT_EQ(m.LogCount("character Locked"), 2 * last);  // back past the locked ones, and the repeat
  EXPECT_EQ(m.LogCount("character Unlocked"), 1);
}

TEST(CarouselTest, FastMovesLeaveOneModelThatGrowsToFullSize) {
  MenuScene m;
  m.Start();
  MainMenueManager& menu = m.Menu();
  for (const char* move : {"NextCharacter", "NextCharacter", "PreviousCharacter", "NextCharacter"}) m.Send(move);
  m.Step();
  EXPECT_EQ(ModelsOnStage(m), 1);
  EXPECT_EQ(menu.CharacterIndex, 2);
  ASSERT_TRUE(menu.ActiveCharacter);
  m.StepSeconds(0.45f);
  EXPECT_FLOAT_EQ(menu.ActiveCharacter->GetObject().LocalScale().y, 1);
  EXPECT_NEAR(menu.ActiveCharacter->GetObject().EulerAngles().y, 30, 0.01f);
}

TEST(CarouselTest, TheDisplayedFaceIsHighlighted) {
  MenuScene m;
  m.Start();
  m.Send("NextCharacter");
  m.Send("NextCharacter");
  m.StepSeconds(0.25f);
  const MainMenueManager& menu = m.Menu();
  for (std::size_t i = 0; i < menu.AllCharacterFaces.size(); ++i)
    EXPECT_NEAR(menu.AllCharacterFaces[i]->LocalScale().x, i == 2 ? 1.2f : 1.0f, 1e-4f) << i;
}

// A tap on a face of the strip jumps to that animal as the arrows would step to it.
TEST(CarouselTest, ATapOnAFaceBringsThatAnimalOnStageWithTheArrowsThatLeadOn) {
  MenuScene m;
  m.Start();
  m.OpenCarousel();
  MainMenueManager& menu = m.Menu();
  const int last = static_cast<int>(menu.AllCharactersInfo.size()) - 1;
  for (const int face : {2, last, 0, 1}) {
    SCOPED_TRACE(face);
    ASSERT_TRUE(m.TapObject(kCarousel + "/CharacterSelectionBottomFaces/CharactersFacesParent/Face" + std::to_string(face)));
    m.StepSeconds(0.25f);
    EXPECT_EQ(menu.CharacterIndex, face);
    EXPECT_EQ(m.TextAt(kCarousel + "/InfoCard/CharacterNameText"), menu.AllCharactersInfo[face]->CharacterName);
    EXPECT_EQ(m.IsOn(kBack), face > 0);
    EXPECT_EQ(m.IsOn(kForward), face < last);
    EXPECT_EQ(ModelsOnStage(m), 1);
    for (int i = 0; i <= last; ++i)
      EXPECT_NEAR(menu.AllCharacterFaces[i]->LocalScale().x, i == face ? 1.2f : 1.0f, 1e-4f) << i;
  }
  // The arrows go on from where the face left the carousel.
  ASSERT_TRUE(m.Tap("NextCharacter"));
  EXPECT_EQ(menu.CharacterIndex, 2);
}

struct PurchaseCase {
  float cash;
  bool buys;
  float cashAfter;
};

TEST(CarouselTest, BuyingNeedsThePriceInCash) {
  // The lioness costs 150.
  const PurchaseCase cases[] = {{150, true, 0}, {149.5f, false, 149.5f}, {1000.25f, true, 850.25f}, {0, false, 0}};
  for (const PurchaseCase& c : cases) {
    SCOPED_TRACE(c.cash);
    MenuScene m;
    m.store->SetFloat(PlayerPrefsManager::kTotalCash, c.cash);
    m.Start();
    m.OpenCarousel();
    ASSERT_TRUE(m.Tap("NextCharacter"));
    ASSERT_EQ(m.Menu().AllCharactersInfo[1]->CharacterPrice, 150);
    ASSERT_TRUE(m.Tap("BuyCharacter"));
    EXPECT_EQ(m.Bought(1), c.buys);
    EXPECT_FLOAT_EQ(m.Cash(), c.cashAfter);
    EXPECT_EQ(m.IsOn(kNotEnough), !c.buys);
    EXPECT_EQ(m.IsOn(kBuy), !c.buys);
    EXPECT_EQ(m.IsOn(kNext), c.buys);
    EXPECT_EQ(m.IsOn(kPrice), !c.buys);
    EXPECT_FALSE(m.IsOn(kPriceBG) && c.buys);
    if (c.buys) {
      EXPECT_EQ(m.Toast(), "") << "the unlock prompt waits half a second";
      m.StepSeconds(0.5f);
      EXPECT_EQ(m.Toast(), "CHARACTER UNLOCKED");
      // Buying does not select: the label and the selection stay until "SelectCharacter".
      EXPECT_EQ(m.SelectLabel(), "SELECT");
      EXPECT_EQ(PlayerPrefsManager::SelectedCharacterIndex, 0);
    } else {
      m.Step(2);  // a prompt without delay drops in on the frames after the press
      EXPECT_EQ(m.Toast(), "CASH NOT ENOUGH");
      EXPECT_FALSE(m.store->HasKey(PlayerPrefsManager::CharacterBoughtKey(1)));
    }
  }
}

TEST(CarouselTest, APurchaseStoresThePriceAndTheAnimalTogether) {
  MenuScene m;
  m.store->SetFloat(PlayerPrefsManager::kTotalCash, 500);
  m.Start();
  m.Send("NextCharacter");
  // Whichever key is heard first, the other must already be stored: one commit.
  std::vector<std::pair<std::string, std::pair<float, bool>>> heard;
  const int token = m.store->Subscribe([&](std::string_view key) {
    heard.push_back({std::string(key), {m.Cash(), m.Bought(1)}});
  });
  m.Send("BuyCharacter");
  m.store->Unsubscribe(token);  // `heard` goes before the scene, whose quit writes too
  ASSERT_EQ(heard.size(), 2u);
  for (const auto& [key, state] : heard) {
    EXPECT_FLOAT_EQ(state.first, 350) << key;
    EXPECT_TRUE(state.second) << key;
  }
}

TEST(CarouselTest, AnOwnedAnimalIsNotSoldAgain) {
  MenuScene m;
  m.store->SetString(PlayerPrefsManager::CharacterBoughtKey(1), "true");
  m.store->SetInt(PlayerPrefsManager::kTutorialCompleted, 1);  // or the menu tutorial takes it back
  m.Start();
  m.OpenCarousel();
  ASSERT_TRUE(m.Tap("NextCharacter"));
  EXPECT_FALSE(m.IsOn(kBuy));
  EXPECT_FALSE(m.IsOn(kPrice));
  EXPECT_TRUE(m.IsOn(kNext));
  EXPECT_EQ(m.LogCount("character Unlocked"), 1);
  m.Send("BuyCharacter");
  EXPECT_FLOAT_EQ(m.Cash(), 100);
}

TEST(CarouselTest, OnlyAnOwnedAnimalCanBeSelectedAndOnlyTheSelectedOneLeadsOn) {
  MenuScene m;
  m.store->SetFloat(PlayerPrefsManager::kTotalCash, 150);
  m.Start();
  m.OpenCarousel();
  ASSERT_TRUE(m.Tap("NextCharacter"));  // the lioness, not bought yet
  ASSERT_TRUE(m.Tap("SelectCharacter"));
  m.Step(2);
  EXPECT_EQ(PlayerPrefsManager::SelectedCharacterIndex, 0);
  EXPECT_EQ(m.SelectLabel(), "SELECT");
  EXPECT_EQ(m.Toast(), "CHARACTER LOCKED");

  ASSERT_TRUE(m.Tap("BuyCharacter"));
  ASSERT_TRUE(m.Tap("NextOfCharacterSelection"));  // bought but not selected: refused
  m.Step(2);
  EXPECT_TRUE(m.IsOn(kCarousel));
  EXPECT_FALSE(m.IsOn(kLevelPage));
  EXPECT_EQ(m.Toast(), "FIRST SELECT CHARACTER");

  ASSERT_TRUE(m.Tap("SelectCharacter"));
  m.Step(2);
  EXPECT_EQ(PlayerPrefsManager::SelectedCharacterIndex, 1);
  EXPECT_EQ(m.SelectLabel(), "SELECTED");
  EXPECT_EQ(m.LogCount("character Selected"), 1);
  EXPECT_EQ(m.Toast(), "CHARACTER SELECTED");

  ASSERT_TRUE(m.Tap("PreviousCharacter"));  // the lion is owned, but another animal is selected
  ASSERT_TRUE(m.Tap("NextOfCharacterSelection"));
  EXPECT_FALSE(m.IsOn(kLevelPage));
  ASSERT_TRUE(m.Tap("NextCharacter"));
  ASSERT_TRUE(m.Tap("NextOfCharacterSelection"));
  EXPECT_TRUE(m.IsOn(kLevelPage));
  EXPECT_FALSE(m.IsOn(kCarousel));
}

TEST(CarouselTest, TheMenuToastStaysTwoSecondsAndKeepsItsTextUntilTheNextShows) {
  MenuScene m;
  m.store->SetFloat(PlayerPrefsManager::kTotalCash, 500);
  m.Start();
  m.Send("NextCharacter");
  m.Send("SelectCharacter");
  m.Step(2);
  EXPECT_EQ(m.Toast(), "CHARACTER LOCKED");
  EXPECT_FLOAT_EQ(m.Find(kToast)->Position().y, 150);
  m.StepSeconds(1.9f);
  EXPECT_FLOAT_EQ(m.Find(kToast)->Position().y, 150);
  m.StepSeconds(0.7f);  // 2 s of stay and half a second of sliding away
  EXPECT_FALSE(m.IsOn(kToast));
  EXPECT_EQ(m.TextAt(kToast + "/Message"), "");

  m.Send("SelectCharacter");
  m.Step(2);
  m.Send("BuyCharacter");  // its prompt waits 0.5 s; the old text stands meanwhile
  m.StepSeconds(0.3f);
  EXPECT_EQ(m.Toast(), "CHARACTER LOCKED");
  m.StepSeconds(0.3f);
  EXPECT_EQ(m.Toast(), "CHARACTER UNLOCKED");
}

}  // namespace
}  // namespace jp::test
