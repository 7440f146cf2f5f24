// The player's progress in the settings store.
#include "game/progress/PlayerPrefsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/store/SettingsStore.h"

namespace jp {

namespace {
// Keeps the player's progress behind one shared store pointer, beside static values that last only
// as long as the process. Without a store, readers return the defaults they also use for a missing
// key, and setters do nothing. Purchase flags are addressed through CharacterID, so it must be set
// before a flag is read or written. Cash, level count and text size are brought into range on
// reading, not on writing.
SettingsStore* g_store = nullptr;  // the store PlayerPrefsManager's static accessors use
}

std::int32_t PlayerPrefsManager::CharacterID = 0;
std::int32_t PlayerPrefsManager::SelectedCharacterIndex = 0;
std::int32_t PlayerPrefsManager::CurrentLevel = 0;
std::int32_t PlayerPrefsManager::TutorialCurrentStep = 0;
bool PlayerPrefsManager::IsTutorialStarted = false;
std::int32_t PlayerPrefsManager::LevelCount = 0;
bool PlayerPrefsManager::IsWelcomeBackChecked = false;

// Only the pointer is kept, so the store must outlive its use here; null brings back the defaults.
void PlayerPrefsManager::UseStore(SettingsStore* store) { g_store = store; }
SettingsStore* PlayerPrefsManager::Store() { return g_store; }

// Leaves the store pointer and the stored values alone.
void PlayerPrefsManager::ResetStatics() {
  CharacterID = 0;
  SelectedCharacterIndex = 0;
  CurrentLevel = 0;
  TutorialCurrentStep = 0;
  IsTutorialStarted = false;
  LevelCount = 0;
  IsWelcomeBackChecked = false;
}

std::string PlayerPrefsManager::CharacterBoughtKey(int id) { return kCharacterBoughtPrefix + std::to_string(id); }

bool PlayerPrefsManager::IsCharacterBought() {
  // Only the exact text "true" counts as bought.
  return g_store && g_store->GetString(CharacterBoughtKey(CharacterID), "false") == "true";
}

void PlayerPrefsManager::SetIsCharacterBought(bool bought) {
  if (g_store) g_store->SetString(CharacterBoughtKey(CharacterID), bought ? "true" : "false");
}

float PlayerPrefsManager::totalCash() {
  const float cash = g_store ? g_store->GetFloat(kTotalCash, 100.0f) : 100.0f;
  // A NaN would pass every "cash < price" check and buy everything.
  if (std::isnan(cash)) return 0.0f;
  // Infinity becomes the largest finite float, because infinity minus infinity in later sums would
  // give NaN.
  const float most = std::numeric_limits<float>::max();
  return std::clamp(cash, -most, most);
}

void PlayerPrefsManager::SettotalCash(float cash) {
  if (g_store) g_store->SetFloat(kTotalCash, cash);
}

// Leaves CharacterID at ID and returns the flag as read back, so the result is false without a
// store or when IsUnlock is false.
bool PlayerPrefsManager::BuyCharacter(bool IsUnlock, int ID) {
  CharacterID = ID;
  SetIsCharacterBought(IsUnlock);
  return IsCharacterBought();
}

// Asking also moves CharacterID to ID, which changes the flag that later calls address.
bool PlayerPrefsManager::CharacterBoughtStatus(int ID) {
  CharacterID = ID;
  return IsCharacterBought();
}

int PlayerPrefsManager::TotalCompletedLevels() {
  const int stored = g_store ? g_store->GetInt(kTotalCompletedLevels, 0) : 0;
  // With LevelCount 10 a stored 12 reads as 9; while LevelCount is 0 only negative values are
  // corrected.
  const int highest = LevelCount > 0 ? LevelCount - 1 : std::numeric_limits<int>::max();
  return std::clamp(stored, 0, highest);
}

void PlayerPrefsManager::SetTotalCompletedLevels(int levels) {
  if (g_store) g_store->SetInt(kTotalCompletedLevels, levels);
}

bool PlayerPrefsManager::ReadSwitch(const char* key) {
  return !g_store || g_store->GetString(key, "On") == "On";
}

void PlayerPrefsManager::WriteSwitch(const char* key, bool on) {
  // The audio player listens to the store, so a written "Music" re-applies the mute at once.
  if (g_store) g_store->SetString(key, on ? "On" : "Off");
}

bool PlayerPrefsManager::music() { return ReadSwitch(kMusic); }
void PlayerPrefsManager::Setmusic(bool on) { WriteSwitch(kMusic, on); }
bool PlayerPrefsManager::sound() { return ReadSwitch(kSound); }
void PlayerPrefsManager::Setsound(bool on) { WriteSwitch(kSound, on); }
bool PlayerPrefsManager::vibration() { return ReadSwitch(kVibration); }
void PlayerPrefsManager::Setvibration(bool on) { WriteSwitch(kVibration, on); }

int PlayerPrefsManager::textSize() {
  const int size = g_store ? g_store->GetInt(kTextSize, 1) : 1;
  // A stored 7 reads as 1, not as the nearest size 2.
  return size >= 0 && size <= 2 ? size : 1;
}

void PlayerPrefsManager::SettextSize(int size) {
  if (g_store) g_store->SetInt(kTextSize, size);
}

int PlayerPrefsManager::IsTutorialCompleted() { return g_store ? g_store->GetInt(kTutorialCompleted, 0) : 0; }

void PlayerPrefsManager::SetIsTutorialCompleted(int value) {
  if (g_store) g_store->SetInt(kTutorialCompleted, value);
}

}  // namespace jp
