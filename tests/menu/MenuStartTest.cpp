// The menu's start-up from the store: the owned first animal, the animal on
// display, the cash counter, the settings toggles, the first-start settings
// panel, the time scale and the music.
#include <gtest/gtest.h>

#include "engine/animal/AnimalController.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/menu/MainMenueManager.h"
#include "game/menu/UIManagerMainMenue.h"
#include "game/progress/PlayerPrefsManager.h"
#include "tests/menu/MenuSceneFixture.h"

namespace jp::test {
namespace {

// Seeds the store, the selected index or the time scale, starts the menu and reads what it built
// from them. The order matters: values have to be in place before Start, because the labels,
// toggles and stage model are checked as the start left them. Tables of values build a new scene
// per row, so nothing written by one start reaches the next through the store. This first test
// instead loads the menu twice on one store, to show what the first start leaves behind.
TEST(MenuStartTest, AFreshStoreOwnsTheLionShowsDefaultCashAndOpensTheSettingsOnce) {
  MenuScene m;
  m.Start();
  EXPECT_TRUE(m.Bought(0));
  EXPECT_FALSE(m.store->HasKey(PlayerPrefsManager::CharacterBoughtKey(1)));
  EXPECT_EQ(m.TextAt("Canvas/CashCounter/TotalCashText"), "100");
  EXPECT_TRUE(m.IsOn(kMainPage));
  EXPECT_TRUE(m.IsOn(kSettings));
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(m.store->GetInt(PlayerPrefsManager::kIsShowSettingsPanel, -1), 0);
  EXPECT_TRUE(m.Sounds().empty()) << "setting the toggles from the store sends no command";

  ASSERT_TRUE(m.Load(1));  // the next menu start, from a level's "Home"
  m.Step();
  EXPECT_FALSE(m.IsOn(kSettings));
}

TEST(MenuStartTest, TheCashCounterShowsTheStoredCashWithTheDecimalsItHas) {
  // 1234567 needs all seven digits, where a default six-digit format would print 1.23457e+06.
  // These values are all exact in a float, so the text can be compared without tolerance.
  const std::pair<float, const char*> cases[] = {{100, "100"}, {11.25f, "11.25"}, {0, "0"}, {1234567, "1234567"},
                                                 {-50, "-50"}};
  for (const auto& [cash, shown] : cases) {
    MenuScene m;
    m.store->SetFloat(PlayerPrefsManager::kTotalCash, cash);
    m.Start();
    EXPECT_EQ(m.TextAt("Canvas/CashCounter/TotalCashText"), shown) << cash;
  }
}

TEST(MenuStartTest, TheTogglesShowTheStoredSettings) {
  struct Case {
    const char* music;
    const char* sound;
    const char* vibration;
    bool musicOn, soundOn, vibrationOn;
  };
  const Case cases[] = {{"On", "On", "On", true, true, true},
                        {"Off", "On", "off", false, true, false},  // any text but "On" is off
                        {"On", "Off", "On", true, false, true}};
  for (const Case& c : cases) {
    MenuScene m;
    m.store->SetString(PlayerPrefsManager::kMusic, c.music);
    m.store->SetString(PlayerPrefsManager::kSound, c.sound);
    m.store->SetString(PlayerPrefsManager::kVibration, c.vibration);
    m.Start();
    EXPECT_EQ(m.Ui().music->isOn, c.musicOn) << c.music;
    EXPECT_EQ(m.Ui().sound->isOn, c.soundOn) << c.sound;
    EXPECT_EQ(m.Ui().vibration->isOn, c.vibrationOn) << c.vibration;
  }
}

TEST(MenuStartTest, TheMenuRunsUnpausedAndStartsTheMusic) {
  MenuScene m;
  m.world.time.SetTimeScale(0);  // as a paused level leaves it
  m.Start();
  EXPECT_EQ(m.world.time.TimeScale(), 1);
  // Comparing the full list means the music was started once, not twice.
  EXPECT_EQ(m.platform->Recorder()->Names(PlayKind::Music), std::vector<std::string>{"Music"});
}

TEST(MenuStartTest, TheSelectedAnimalStandsOnTheStageAndGrowsIn) {
  MenuScene m;
  // Ownership decides which buttons show: with the flag set, the way on is visible and the buy
  // button is hidden.
  m.store->SetString(PlayerPrefsManager::CharacterBoughtKey(2), "true");
  PlayerPrefsManager::SelectedCharacterIndex = 2;
  m.Start();
  MainMenueManager& menu = m.Menu();
  EXPECT_EQ(menu.CharacterIndex, 2);
  ASSERT_TRUE(menu.ActiveCharacter);
  Object& model = menu.ActiveCharacter->GetObject();
  // The object in the world is "Cub" while the card below shows the record's own name, "CUB".
  EXPECT_EQ(model.name, "Cub");
  EXPECT_FALSE(menu.ActiveCharacter->playerControlled) << "the keys must not walk the animal off the stage";
  // One frame after the load the model has barely begun to grow; by 0.45 s later it has reached
  // full size and its final turn of 30 degrees.
  EXPECT_LT(model.LocalScale().x, 0.2f);
  m.StepSeconds(0.45f);
  EXPECT_FLOAT_EQ(model.LocalScale().x, 1);
  EXPECT_NEAR(model.EulerAngles().y, 30, 0.01f);
  EXPECT_EQ(m.TextAt(kCarousel + "/InfoCard/CharacterNameText"), "CUB");
  EXPECT_EQ(m.SelectLabel(), "SELECTED");
  EXPECT_FLOAT_EQ(m.Ui().Feature3->value, menu.AllCharactersInfo[2]->Feature3);
  EXPECT_TRUE(m.Find(kCarousel + "/PreviousCharacterButton")->ActiveSelf());
  EXPECT_TRUE(m.Find(kCarousel + "/NextCharacterSelectionButton")->ActiveSelf());
  EXPECT_FALSE(m.Find(kCarousel + "/BuyCharacterButton")->ActiveSelf());
  // The face strip marks the selected animal from the start.
  m.StepSeconds(0.2f);
  // By now 0.65 s have been stepped since the first frame, enough for the highlight to settle at
  // 1.2.
  EXPECT_NEAR(menu.AllCharacterFaces[2]->LocalScale().x, 1.2f, 1e-4f);
  EXPECT_FLOAT_EQ(menu.AllCharacterFaces[0]->LocalScale().x, 1);
}

TEST(MenuStartTest, TheFirstAnimalHidesTheBackArrowAndAnUnknownSelectionShowsTheLast) {
  // The index is clamped to the four records, 0 to 3: 9 becomes 3 and -4 becomes 0.
  const std::pair<int, int> cases[] = {{0, 0}, {9, 3}, {-4, 0}};  // selected index → animal shown
  for (const auto& [selected, shown] : cases) {
    MenuScene m;
    PlayerPrefsManager::SelectedCharacterIndex = selected;
    m.Start();
    EXPECT_EQ(m.Menu().CharacterIndex, shown) << selected;
    // The back arrow follows the animal shown, not the raw selection, so -4 hides it just as 0
    // does.
    EXPECT_EQ(m.Find(kCarousel + "/PreviousCharacterButton")->ActiveSelf(), shown != 0) << selected;
  }
}

TEST(MenuStartTest, EveryAnimalRecordMatchesItsPlaceAndHasAStageModelAndAFace) {
  MenuScene m;
  m.Start();
  const MainMenueManager& menu = m.Menu();
  // These two must stop the test on failure, because the loop uses one index for both lists.
  ASSERT_EQ(menu.AllCharactersInfo.size(), 4u);
  ASSERT_EQ(menu.AllCharacterFaces.size(), menu.AllCharactersInfo.size());
  for (std::size_t i = 0; i < menu.AllCharactersInfo.size(); ++i) {
    const Character& c = *menu.AllCharactersInfo[i];
    // The tests use one number both as a list index and as the id in CharacterBoughtKey, so a
    // record out of place would have its purchase looked up under the wrong animal.
    EXPECT_EQ(c.ID, static_cast<int>(i)) << c.CharacterName;
    EXPECT_TRUE(c.CharacterPrefab) << c.CharacterName;
    // Faces and records are joined by position alone; comparing the sprites catches a strip in
    // another order.
    EXPECT_EQ(menu.AllCharacterFaces[i]->GetComponent<Image>()->sprite, c.CharacterFace) << c.CharacterName;
  }
  // A new player must afford the second animal after the first level (100 + 90 cash).
  EXPECT_LE(menu.AllCharactersInfo[1]->CharacterPrice, 190);
}

}  // namespace
}  // namespace jp::test
