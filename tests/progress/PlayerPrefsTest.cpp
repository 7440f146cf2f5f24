// Stored progress: keys, defaults, encodings, and the cross-scene values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/store/SettingsStore.h"
#include "game/progress/DateTimeCode.h"
#include "game/progress/PlayerPrefsManager.h"

namespace jp {
namespace {

class PlayerPrefsTest : public ::testing::Test {
 protected:
  PlayerPrefsTest() : store(SettingsStore::OpenMemory()) {
    PlayerPrefsManager::ResetStatics();
    PlayerPrefsManager::UseStore(store.get());
  }
  ~PlayerPrefsTest() override { PlayerPrefsManager::UseStore(nullptr); }
  std::unique_ptr<SettingsStore> store;
};

TEST_F(PlayerPrefsTest, FreshStoreReadsTheDefaultsAndWritesNothing) {
  EXPECT_FLOAT_EQ(PlayerPrefsManager::totalCash(), 100.0f);
  EXPECT_TRUE(PlayerPrefsManager::music());
  EXPECT_TRUE(PlayerPrefsManager::sound());
  EXPECT_TRUE(PlayerPrefsManager::vibration());
  EXPECT_EQ(PlayerPrefsManager::TotalCompletedLevels(), 0);
  EXPECT_EQ(PlayerPrefsManager::IsTutorialCompleted(), 0);
  EXPECT_FALSE(PlayerPrefsManager::CharacterBoughtStatus(3));
  EXPECT_EQ(PlayerPrefsManager::CharacterID, 3);  // the status read moves CharacterID
  EXPECT_TRUE(store->All().empty());
}

TEST_F(PlayerPrefsTest, SwitchesReadOnOnlyForExactlyOn) {
  struct Case {
    const char* stored;
    bool on;
  } cases[] = {{"On", true}, {"Off", false}, {"off", false}, {"on", false}, {"", false}, {"ON", false}};
  for (const Case& c : cases) {
    for (const char* key : {"Music", "Sound", "vibration"}) store->SetString(key, c.stored);
    EXPECT_EQ(PlayerPrefsManager::music(), c.on) << c.stored;
    EXPECT_EQ(PlayerPrefsManager::sound(), c.on) << c.stored;
    EXPECT_EQ(PlayerPrefsManager::vibration(), c.on) << c.stored;
  }
  PlayerPrefsManager::Setvibration(false);
  EXPECT_EQ(store->GetString("vibration", ""), "Off");
  EXPECT_FALSE(store->HasKey("Vibration"));  // the lower-case key, unlike Music and Sound
  PlayerPrefsManager::Setmusic(true);
  EXPECT_EQ(store->GetString("Music", ""), "On");
}

TEST_F(PlayerPrefsTest, PurchaseFlagsAreKeyedByTheLastCharacterId) {
  EXPECT_TRUE(PlayerPrefsManager::BuyCharacter(true, 12));
  EXPECT_EQ(store->GetString("IsCharacterBought12", ""), "true");
  EXPECT_FALSE(PlayerPrefsManager::CharacterBoughtStatus(1));
  EXPECT_TRUE(PlayerPrefsManager::CharacterBoughtStatus(12));
  EXPECT_FALSE(PlayerPrefsManager::BuyCharacter(false, 12));  // revoking stores "false"
  EXPECT_EQ(store->GetString("IsCharacterBought12", ""), "false");
  store->SetString("IsCharacterBought4", "True");
  EXPECT_FALSE(PlayerPrefsManager::CharacterBoughtStatus(4));  // only "true" counts
}

TEST_F(PlayerPrefsTest, CashIsAStoredFloatThatKeepsFractions) {
  float cash = PlayerPrefsManager::totalCash();
  for (int i = 0; i < 8; ++i) {
    cash += 11.25f;
    PlayerPrefsManager::SettotalCash(cash);
  }
  EXPECT_FLOAT_EQ(PlayerPrefsManager::totalCash(), 190.0f);
  PlayerPrefsManager::SettotalCash(100.5f);
  EXPECT_FLOAT_EQ(store->GetFloat("totalCash", 0), 100.5f);
}

// Whatever a crash, an old version or a hand edit left in the store, what is read stays
// playable: no level beyond the last is open, and cash is a number a price compares with.
TEST_F(PlayerPrefsTest, StoredProgressReadsWithinItsRange) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    int levelCount;
    int storedLevels;
    float storedCash;
    int levels;
    float cash;
  } cases[] = {
      {3, 1, 250.5f, 1, 250.5f},
      {3, 3, 100.0f, 2, 100.0f},    // one past the last level
      {1, 1, 100.0f, 0, 100.0f},    // the single level's completion
      {3, -4, -20.0f, 0, -20.0f},  // a debt stays a debt
      {0, 40, 5.0f, 40, 5.0f},      // before any scene has listed the levels
      {3, 0, std::nanf(""), 0, 0.0f},
      {3, 0, inf, 0, std::numeric_limits<float>::max()},
      {3, 0, -inf, 0, -std::numeric_limits<float>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.levelCount << " levels, stored " << c.storedLevels << " and " << c.storedCash);
    PlayerPrefsManager::LevelCount = c.levelCount;
    PlayerPrefsManager::SetTotalCompletedLevels(c.storedLevels);
    PlayerPrefsManager::SettotalCash(c.storedCash);
    EXPECT_EQ(PlayerPrefsManager::TotalCompletedLevels(), c.levels);
    EXPECT_EQ(PlayerPrefsManager::totalCash(), c.cash);
  }
}

TEST_F(PlayerPrefsTest, CrossSceneValuesAreNotStored) {
  PlayerPrefsManager::CurrentLevel = 4;
  PlayerPrefsManager::SelectedCharacterIndex = 2;
  PlayerPrefsManager::SetTotalCompletedLevels(4);
  EXPECT_EQ(store->All().size(), 1u);
  PlayerPrefsManager::ResetStatics();  // a cold start
  EXPECT_EQ(PlayerPrefsManager::CurrentLevel, 0);
  EXPECT_EQ(PlayerPrefsManager::SelectedCharacterIndex, 0);
  EXPECT_EQ(PlayerPrefsManager::TotalCompletedLevels(), 4);
}

TEST(DateTimeCodeTest, LocalValuesSetBit63AndRoundTripThroughText) {
  // 2026-12-23 00:00:00 UTC in ticks since 0001-01-01.
  const std::int64_t utc = 639335808000000000;
  const std::int64_t stored = EncodeLocalDateTime(utc);
  EXPECT_LT(stored, 0);
  EXPECT_EQ(static_cast<std::uint64_t>(stored) >> 62, 2u);  // bit 63 set, bit 62 clear
  const std::string text = DateTimeText(stored);
  EXPECT_EQ(text.front(), '-');
  EXPECT_EQ(text.find_first_not_of("-0123456789"), std::string::npos);
  ASSERT_EQ(ParseDateTimeText(text), stored);
  const std::int64_t twoHours = 2 * 3600 * kTicksPerSecond;
  EXPECT_EQ(DecodeToLocalTicks(stored, twoHours), utc + twoHours);
  EXPECT_EQ(DecodeToLocalTicks(utc, twoHours), utc);  // an unspecified-kind value is taken as it is
  for (const char* bad : {"", "12a", " -5", "99999999999999999999", "-"}) EXPECT_FALSE(ParseDateTimeText(bad)) << bad;
}

}  // namespace
}  // namespace jp
