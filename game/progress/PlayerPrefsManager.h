// The player's progress: cash, open levels, bought characters, tutorial state
// and the three on/off settings in the settings store, plus the values that
// carry the menu's choices into the gameplay scene for the life of the process.
//
// Every member is static; nothing instantiates this class. Call UseStore()
// once the store is open (the app does it before the first scene loads); until
// then reads give the defaults and writes are dropped.
#pragma once

#include <cstdint>
#include <string>

namespace jp {

class SettingsStore;

class PlayerPrefsManager {
 public:
  PlayerPrefsManager() = delete;

  static void UseStore(SettingsStore* store);
  static SettingsStore* Store();

  // --- values that cross scenes; not stored, 0/false after every cold start ---
  static std::int32_t CharacterID;             // character whose purchase flag IsCharacterBought addresses
  static std::int32_t SelectedCharacterIndex;  // position of the chosen character in the character list
  static std::int32_t CurrentLevel;            // 0-based level played or to be played next
  static std::int32_t TutorialCurrentStep;     // tutorial step reached in this process
  static bool IsTutorialStarted;               // the menu tutorial already reset purchases this process
  // Number of level records, as the gameplay scene lists them; 0 until one has said.
  // Stored progress is read within it.
  static std::int32_t LevelCount;
  static bool IsWelcomeBackChecked;            // the welcome-back reward was looked for this process
  // Back to the cold-start values (tests, and a fresh app run).
  static void ResetStatics();

  // --- stored values ---
  static bool IsCharacterBought();  // "IsCharacterBought" + decimal(CharacterID) == "true"
  static void SetIsCharacterBought(bool bought);
  static float totalCash();  // "totalCash", default 100; reads finite (NaN as 0)
  static void SettotalCash(float cash);
  static bool BuyCharacter(bool IsUnlock, int ID);
  static bool CharacterBoughtStatus(int ID);
  // "TotalCompletedLevels", default 0; reads from 0 to LevelCount - 1 (once that is known),
  // whatever the store holds. Writes store the value unchanged; the caller clamps.
  static int TotalCompletedLevels();
  static void SetTotalCompletedLevels(int levels);
  static bool music();  // "Music" == "On"
  static void Setmusic(bool on);
  static bool sound();  // "Sound" == "On"
  static void Setsound(bool on);
  static bool vibration();  // "vibration" == "On"
  static void Setvibration(bool on);
  // "TextSize": 0 small, 1 normal (the default), 2 large; a stored value out of range reads as normal.
  static int textSize();
  static void SettextSize(int size);
  static int IsTutorialCompleted();  // "TutorialCompleted", 1 = finished
  static void SetIsTutorialCompleted(int value);

  // Keys, exactly as stored.
  static constexpr const char* kTotalCash = "totalCash";
  static constexpr const char* kTotalCompletedLevels = "TotalCompletedLevels";
  static constexpr const char* kTutorialCompleted = "TutorialCompleted";
  static constexpr const char* kMusic = "Music";
  static constexpr const char* kSound = "Sound";
  static constexpr const char* kVibration = "vibration";
  static constexpr const char* kTextSize = "TextSize";
  static constexpr const char* kCharacterBoughtPrefix = "IsCharacterBought";
  static constexpr const char* kIsShowSettingsPanel = "IsShowSettingsPanel";
  static constexpr const char* kOfflineTimer = "OfflineTimer";
  static std::string CharacterBoughtKey(int id);

 private:
  static bool ReadSwitch(const char* key);
  static void WriteSwitch(const char* key, bool on);
};

}  // namespace jp
