// The main menu's controller: prepares the menu from the stored progress at
// creation, dispatches the menu buttons' commands, runs the character carousel
// (purchase and selection) and the level grid, and hands the player's choices
// to the gameplay scene through PlayerPrefsManager's cross-scene values.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CommandTable.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/menu/MenuTutorial.h"
#include "game/play/PromptToast.h"
#include "game/progress/Character.h"
#include "game/progress/GameSettings.h"

namespace jp {

class AnimalController;
class LoadingController;
class SettingsStore;
class UIManagerMainMenue;

class MainMenueManager : public Component {
 public:
  // The controller of the loaded menu scene; reads as empty once that scene is gone.
  static Ref<MainMenueManager> Instance;

  std::shared_ptr<const GameSettings> gameSettings;
  Ref<jp::UIManagerMainMenue> uIManagerMainMenue;
  Ref<LoadingController> loadingController;
  Ref<MenuTutorial> tutorialMainMenu;
  std::vector<std::shared_ptr<const Character>> AllCharactersInfo;  // carousel order; ID == position
  Ref<AnimalController> ActiveCharacter;  // the model on display; replaced on every carousel move
  std::vector<Ref<Object>> AllLevelButtons;  // filled by AssignLevels; position == level index
  Ref<Object> LevelsParent;                  // its children are the level buttons, in level order
  std::vector<Ref<Object>> AllCharacterFaces;  // filled by AssignAllAnimalFaces
  Ref<Object> CharactersFacesParent;           // its children are the face icons, in carousel order
  int CharacterIndex = 0;                      // position in AllCharactersInfo of the displayed character

  // Sets Instance, then Initialize().
  void OnCreate() override;
  // While on, the cash counter follows every write of the stored cash (a payout
  // that credits the store piece by piece, the welcome-back reward).
  void OnSwitchOn() override;
  void OnSwitchOff() override;
  // Escape and the gamepad's Back close the open overlay, else go back a page, as
  // the on-screen back buttons do (and not where those are locked).
  void OnFrame() override;

  void Initialize();
  // Click feedback, then the first row of the command table that matches `argu`
  // exactly; any other text gets the feedback only.
  void ButtonsClicked(const std::string& argu);
  // Every command ButtonsClicked answers, with its handler.
  static const CommandTable<MainMenueManager>& Commands();
  void PlaySound(const std::string& name);
  void PlayVibration();
  // "RewardCoins": 100 cash and a prompt; any other reward does nothing.
  void GiveRewards(const std::string& reward);
  // Adds `value` (negative to spend) to the stored cash and shows the stored total.
  void AddCash(int value);
  void SetMusic();
  void SetSound();
  void SetVibration();
  void OpenLink(const std::string& url);

  // --- carousel ---
  void AssignAllAnimalFaces();
  // Every face back to scale 1, the face at `index` to 1.2.
  void CurrentCharacter(int index);
  // Brings the animal at `index` onto the stage, as the arrows would step to it (a tap on its face).
  void ShowCharacter(int index);

  // --- level grid ---
  void AssignLevels();
  // Opens `levelNo` behind the loading screen when it is open; a locked level only logs.
  void LevelClicked(int levelNo);

  // The menu toast (fixed stay of 2 s); the caller starts it on this component.
  Routine ShowPrompt(std::string_view message, bool IsShowORHidePermanent, bool IsShowThenHide, float delay);

 private:
  PromptTexts promptTexts_;  // the texts of prompts waiting for the toast
  SettingsStore* cashStore_ = nullptr;  // the store listened to, while switched on
  int cashToken_ = 0;
  // The displayed character's record, or null (with a warning) when the list has none at CharacterIndex.
  const Character* DisplayedCharacter() const;
  void ShowCharacterInfo(const Character& character);
  void SpawnDisplayedModel(const Character& character);
  // Bought: price hidden, Next shown, Buy hidden; locked: the reverse. `withPriceBG`
  // also switches the price backdrop (the carousel does, the start-up leaves it).
  void ShowBoughtState(bool bought, bool withPriceBG);
  void StepCarousel(int step);
  // Arrows and stage for a move to `index`; `step` tells which arrow was pressed (0: a face).
  void MoveCarouselTo(int index, int step);
  void RefreshCarousel();
  void BuyDisplayedCharacter();
  void SelectDisplayedCharacter();
  void LeaveCharacterSelection(UIManagerMainMenue& ui);
  void SetSelectLabel(const char* text);
  void ShowCash();
  void Play(UIManagerMainMenue& ui);
  void Prompt(const char* message, float delay);
  // Switches a screen reference of uIManagerMainMenue (set: the dispatcher checks first).
  void Show(const Ref<Object>& target, bool on, std::string_view field);

  Ref<Object> displayedModel_;  // the instance made for the stage; may lack an AnimalController
};

}  // namespace jp
