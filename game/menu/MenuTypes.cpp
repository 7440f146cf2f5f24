// Scene-file names, fields and event operations of the main menu's components.
#include "game/menu/MenuTypes.h"

#include "engine/content/Registry.h"
#include "game/menu/MainMenueManager.h"
#include "game/menu/UIManagerMainMenue.h"
#include "game/startup/LoadingController.h"

namespace jp {

// Binds the names written in scene files to the members of the menu controller and its widget
// holder, so that a loaded scene can fill their fields and its events can call their operations.
// Each component gets one chained entry: fields are given as member pointers, operations as
// methods. The compiler checks the members but not the quoted names, so a name changed here no
// longer matches scenes that still use the old one. That includes odd spellings such as
// "Initilize".
void RegisterMenuTypes(ComponentRegistry& registry) {
  // ActiveCharacter, AllLevelButtons, AllCharacterFaces and CharacterIndex are left out because
  // they are run-time state; the scene supplies LevelsParent and CharactersFacesParent, whose
  // children fill the two lists. The command names come from the same table that ButtonsClicked
  // dispatches from, so a new row there is listed here without a second edit.
  registry.Add<MainMenueManager>("MainMenueManager")
      .Field("gameSettings", &MainMenueManager::gameSettings)
      .Field("uIManagerMainMenue", &MainMenueManager::uIManagerMainMenue)
      .Field("loadingController", &MainMenueManager::loadingController)
      .Field("tutorialMainMenu", &MainMenueManager::tutorialMainMenu)
      .Field("AllCharactersInfo", &MainMenueManager::AllCharactersInfo)
      .Field("LevelsParent", &MainMenueManager::LevelsParent)
      .Field("CharactersFacesParent", &MainMenueManager::CharactersFacesParent)
      .Op("ButtonsClicked", &MainMenueManager::ButtonsClicked)
      .Commands("ButtonsClicked", MainMenueManager::Commands().Names())
      .Op("PlaySound", &MainMenueManager::PlaySound)
      .Op("PlayVibration", &MainMenueManager::PlayVibration)
      .Op("GiveRewards", &MainMenueManager::GiveRewards)
      .Op("AddCash", &MainMenueManager::AddCash)
      .Op("SetMusic", &MainMenueManager::SetMusic)
      .Op("SetSound", &MainMenueManager::SetSound)
      .Op("SetVibration", &MainMenueManager::SetVibration)
      .Op("OpenLink", &MainMenueManager::OpenLink)
      .Op("CurrentCharacter", &MainMenueManager::CurrentCharacter)
      .Op("ShowCharacter", &MainMenueManager::ShowCharacter)
      .Op("LevelClicked", &MainMenueManager::LevelClicked);
  // Each public reference of the widget holder is listed, because the class itself fills none of
  // them: a widget added to the header also needs its line here before a scene can set it.
  registry.Add<UIManagerMainMenue>("UIManagerMainMenue")
      .Field("MainMenuePanel", &UIManagerMainMenue::MainMenuePanel)
      .Field("SettingsPanel", &UIManagerMainMenue::SettingsPanel)
      .Field("CharacterSelectionPanel", &UIManagerMainMenue::CharacterSelectionPanel)
      .Field("LevelManagerPanel", &UIManagerMainMenue::LevelManagerPanel)
      .Field("NotEnoughPanel", &UIManagerMainMenue::NotEnoughPanel)
      .Field("RateUsPanel", &UIManagerMainMenue::RateUsPanel)
      .Field("LoadingPanel", &UIManagerMainMenue::LoadingPanel)
      .Field("Feature1", &UIManagerMainMenue::Feature1)
      .Field("Feature2", &UIManagerMainMenue::Feature2)
      .Field("Feature3", &UIManagerMainMenue::Feature3)
      .Field("CharacterPriceBG", &UIManagerMainMenue::CharacterPriceBG)
      .Field("CharacterPriceText", &UIManagerMainMenue::CharacterPriceText)
      .Field("CharacterNameText", &UIManagerMainMenue::CharacterNameText)
      .Field("CharacterSelectionBottomFaces", &UIManagerMainMenue::CharacterSelectionBottomFaces)
      .Field("BuyCharacterButton", &UIManagerMainMenue::BuyCharacterButton)
      .Field("NextCharacterSelectionButton", &UIManagerMainMenue::NextCharacterSelectionButton)
      .Field("NextCharacterButton", &UIManagerMainMenue::NextCharacterButton)
      .Field("PreviousCharacterButton", &UIManagerMainMenue::PreviousCharacterButton)
      .Field("SelectButton", &UIManagerMainMenue::SelectButton)
      .Field("music", &UIManagerMainMenue::music)
      .Field("sound", &UIManagerMainMenue::sound)
      .Field("vibration", &UIManagerMainMenue::vibration)
      .Field("PromptMessage", &UIManagerMainMenue::PromptMessage)
      .Field("TotalCashText", &UIManagerMainMenue::TotalCashText)
      .Op("Initilize", &UIManagerMainMenue::Initilize);
}

}  // namespace jp
