// The main menu's tutorial.
#include "game/tutorial/TutorialMainMenu.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/menu/MainMenueManager.h"
#include "game/menu/UIManagerMainMenue.h"
#include "game/play/Switch.h"
#include "game/progress/PlayerPrefsManager.h"

namespace jp {

namespace {

// Guides the player through the menu by enabling or disabling its buttons and moving hand markers
// between them. Initiallize runs the ownership reset, then the testing switches, then step 6 if
// the counter stands there. After that ActivateStep takes steps 7 to 10: it checks through
// StepSucceeded that the press had its effect, stores the step, then moves the marker and the
// locks to the next button. The counter in PlayerPrefsManager is shared with the gameplay
// tutorial, which acts on step 10 in the level.
void EnableButton(const Ref<Object>& object, bool on) {
  if (Object* o = object.Get())
    if (Button* b = o->GetComponent<Button>()) b->SetEnabled(on);
}

// The hand marker of a menu button: its first child.
void ShowHand(const Ref<Object>& button, bool on) {
  if (Object* o = button.Get())
    if (Object* hand = o->Child(0)) hand->SetActive(on);
}

}  // namespace

bool TutorialMainMenu::IsGameTutorialCompleted() const { return PlayerPrefsManager::IsTutorialCompleted() == 1; }

// `menu` is filled in even when the result is null because the widgets are missing, so callers
// test the result first.
UIManagerMainMenue* TutorialMainMenu::MenuUi(MainMenueManager*& menu) const {
  menu = MainMenueManager::Instance.Get();
  if (!menu) {
    GetLog().WarningOnce("menu-tutorial-menu", "TutorialMainMenu: no MainMenueManager in the scene");
    return nullptr;
  }
  return Require(menu->uIManagerMainMenue, *menu, "uIManagerMainMenue");
}

// The order matters: the reset runs only while the completed value is 0, so the testing switch has
// to come after it. That switch moves the counter to 11, which then keeps step 6 from applying.
void TutorialMainMenu::Initiallize() {
  IsTutorialStarted();
  if (gameSettings && gameSettings->IsTutorialCompletedForTestingOnly) TutorialCompeltedForTesting();
  if (gameSettings && gameSettings->IsAllLevelsCompeletedForTestingOnly) AllLevelsCompeltedForTesting();
  if (PlayerPrefsManager::TutorialCurrentStep == 6 && !IsGameTutorialCompleted()) ApplyStep6();
}

void TutorialMainMenu::IsTutorialStarted() {
  if (PlayerPrefsManager::IsTutorialCompleted() != 0 || PlayerPrefsManager::IsTutorialStarted) return;
  // Set before the work, so later calls in this run return at once, even if no menu was found this
  // time.
  PlayerPrefsManager::IsTutorialStarted = true;
  MainMenueManager* menu = MainMenueManager::Instance.Get();
  if (!menu) return;
  // The flags and the refund land together: a crash must neither keep an animal
  // that was taken back nor lose the cash paid for it.
  SettingsStore* store = PlayerPrefsManager::Store();
  std::optional<SettingsStore::Transaction> reset;
  if (store) reset.emplace(store->Begin());
  // The flag lookups move CharacterID, which the carousel's gate compares: it stays on the displayed animal.
  const int displayedId = PlayerPrefsManager::CharacterID;
  float refund = 0;
  for (std::size_t i = 1; i < menu->AllCharactersInfo.size(); ++i) {
    const Character* character = menu->AllCharactersInfo[i].get();
    // An animal never bought has nothing to take back (an absent flag reads as not bought).
    if (!character || !PlayerPrefsManager::CharacterBoughtStatus(character->ID)) continue;
    // With owned animals priced 500 and 1200 the refund is 1700; the loop starts at index 1, so
    // the first animal's price is not counted.
    refund += static_cast<float>(character->CharacterPrice);
    PlayerPrefsManager::BuyCharacter(false, character->ID);
  }
  PlayerPrefsManager::CharacterID = displayedId;
  if (refund > 0) {
    PlayerPrefsManager::SettotalCash(PlayerPrefsManager::totalCash() + refund);
    GetLog().Info("Tutorial unfinished: animals taken back, " + std::to_string(static_cast<int>(refund)) + " cash returned");
  }
  if (reset && !reset->Commit()) GetLog().Warning("TutorialMainMenu: the ownership reset could not be stored");
}

void TutorialMainMenu::TutorialCompeltedForTesting() {
  PlayerPrefsManager::SetIsTutorialCompleted(1);
  if (SettingsStore* store = PlayerPrefsManager::Store()) store->SetInt(PlayerPrefsManager::kIsShowSettingsPanel, 1);
  PlayerPrefsManager::TutorialCurrentStep = 11;
}

// Counts the children of LevelsParent as levels: 12 children give 11 completed.
void TutorialMainMenu::AllLevelsCompeltedForTesting() {
  MainMenueManager* menu = MainMenueManager::Instance.Get();
  Object* parent = menu ? Require(menu->LevelsParent, *menu, "LevelsParent") : nullptr;
  if (!parent) return;
  PlayerPrefsManager::SetTotalCompletedLevels(static_cast<int>(parent->ChildCount()) - 1);
  PlayerPrefsManager::CurrentLevel = 0;
}

// Leaves the forward arrow enabled and marked, while back, previous, select, the way to the level
// page and the faces are disabled. Nothing changes when the menu's widgets are missing.
void TutorialMainMenu::ApplyStep6() {
  MainMenueManager* menu = nullptr;
  UIManagerMainMenue* ui = MenuUi(menu);
  if (!ui) return;
  SetActive(ui->MainMenuePanel, false, *ui, "MainMenuePanel");
  SetActive(ui->CharacterSelectionPanel, true, *ui, "CharacterSelectionPanel");
  if (!BackButtonCharacterSelection) MissingReference(*this, "BackButtonCharacterSelection");
  EnableButton(BackButtonCharacterSelection, false);
  EnableButton(ui->PreviousCharacterButton, false);
  EnableButton(ui->NextCharacterSelectionButton, false);
  EnableButton(ui->SelectButton, false);
  ShowHand(ui->NextCharacterButton, true);
  // The faces would jump past the steps: the lesson goes by the forward arrow.
  for (const Ref<Object>& face : menu->AllCharacterFaces) EnableButton(face, false);
}

// Looks at the state the press should have left, not at the press itself. Steps without a case
// here pass, 7 included.
bool TutorialMainMenu::StepSucceeded(int steps, const MainMenueManager& menu) const {
  const UIManagerMainMenue* ui = menu.uIManagerMainMenue.Get();
  switch (steps) {
    case 8: {  // the displayed animal is now owned
      const int i = menu.CharacterIndex;
      if (i < 0 || i >= static_cast<int>(menu.AllCharactersInfo.size()) || !menu.AllCharactersInfo[i]) return false;
      return PlayerPrefsManager::CharacterBoughtStatus(menu.AllCharactersInfo[i]->ID);
    }
    case 9:  // the displayed animal is now the selected one
      return PlayerPrefsManager::SelectedCharacterIndex == menu.CharacterIndex;
    case 10:  // the level page opened
      return ui && ui->LevelManagerPanel && ui->LevelManagerPanel->ActiveInHierarchy();
    default:
      return true;
  }
}

void TutorialMainMenu::ActivateStep(int steps) {
  if (IsGameTutorialCompleted()) return;
  MainMenueManager* menu = nullptr;
  // Null for steps outside 7 to 10 and also when the menu is missing; both cases skip the check
  // and just store the step.
  UIManagerMainMenue* ui = (steps >= 7 && steps <= 10) ? MenuUi(menu) : nullptr;
  // If the purchase before step 8 failed, the displayed animal is not owned, so the counter stays
  // at 7 and the buy button keeps its marker.
  if (ui && !StepSucceeded(steps, *menu)) return;
  PlayerPrefsManager::TutorialCurrentStep = steps;
  if (!ui) return;  // any other step is only stored
  switch (steps) {
    case 7:
      // Locking the forward arrow keeps the displayed animal in place, since steps 8 and 9 are
      // checked against the current CharacterIndex.
      EnableButton(ui->NextCharacterButton, false);
      ShowHand(ui->NextCharacterButton, false);
      ShowHand(ui->BuyCharacterButton, true);
      break;
    case 8:
      ShowHand(ui->SelectButton, true);
      EnableButton(ui->SelectButton, true);
      break;
    case 9:
      ShowHand(ui->SelectButton, false);
      EnableButton(ui->SelectButton, false);
      ShowHand(ui->NextCharacterSelectionButton, true);
      EnableButton(ui->NextCharacterSelectionButton, true);
      break;
    case 10: {
      ShowHand(ui->NextCharacterSelectionButton, false);
      if (menu->AllLevelButtons.size() < 2) {
        MissingReference(*menu, "AllLevelButtons (the second level's button)");
        break;
      }
      // With the first level disabled, the second is the one to play. Its marker is the third
      // child, whereas ShowHand uses the first child of a menu button.
      EnableButton(menu->AllLevelButtons[0], false);
      if (Object* second = menu->AllLevelButtons[1].Get()) {
        if (Object* hand = second->Child(2)) hand->SetActive(true);
        else MissingReference(*menu, "AllLevelButtons[1] (its third child, the hand marker)");
      }
      if (!BackButtonLevelManager) MissingReference(*this, "BackButtonLevelManager");
      EnableButton(BackButtonLevelManager, false);
      break;
    }
    default:
      break;
  }
}

void TutorialMainMenu::DeActivateHandGestor(Object* gestor) {
  if (gestor) gestor->SetActive(false);
}

// The path is part of the warning's key, so each missing marker is reported separately;
// DeActivateHandGestor then ignores the null.
void TutorialMainMenu::DeActivateHandGestorAt(const std::string& path) {
  Object* gestor = GetWorld().FindObject(path);
  if (!gestor) GetLog().WarningOnce("TutorialMainMenu.hand." + path, "TutorialMainMenu: no hand marker at " + path);
  DeActivateHandGestor(gestor);
}

}  // namespace jp
