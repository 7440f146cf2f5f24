// The main menu's tutorial: a player sent home from the first level (step 6) is
// led by hand markers through the character page (on to the next animal, buy it,
// select it, on to the level grid) to the second level (step 10), each step made
// by the press its marker points at. While the tutorial is unfinished it also
// takes back every animal but the first once per run of the app, refunding what
// they cost, and it applies the two testing switches in the menu.
//
// It works on the menu controller's widgets through MainMenueManager::Instance.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/menu/MenuTutorial.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/progress/GameSettings.h"

namespace jp {

class MainMenueManager;
class UIManagerMainMenue;

class TutorialMainMenu : public MenuTutorial {
 public:
  std::shared_ptr<const GameSettings> gameSettings;
  Ref<Object> BackButtonCharacterSelection;  // the character page's back button
  Ref<Object> BackButtonLevelManager;        // the level page's back button

  // After the menu controller's start-up (it prepares the menu at creation).
  void OnFirstRun() override { Initiallize(); }

  // Ownership reset, testing switches, and step 6 when the player comes home from the first level.
  void Initiallize();
  // Once per run of the app while the tutorial is unfinished: every animal but the
  // first is stored as not bought, and the cash paid for those that were is returned.
  void IsTutorialStarted();
  // True exactly when the stored tutorial-completed value is 1.
  bool IsGameTutorialCompleted() const override;
  const Ref<Object>& CharacterPageBack() const override { return BackButtonCharacterSelection; }
  const Ref<Object>& LevelPageBack() const override { return BackButtonLevelManager; }
  // Steps 7 to 10, bound in the scene to the press each belongs to. Nothing once the
  // tutorial is completed; a step whose press did not succeed (a purchase short of
  // cash, a selection refused) is not taken, so the player can try again.
  void ActivateStep(int steps);
  // Hides a hand marker.
  void DeActivateHandGestor(Object* gestor);
  // The same for scene events, which name the marker by its path.
  void DeActivateHandGestorAt(const std::string& path);
  void TutorialCompeltedForTesting();
  void AllLevelsCompeltedForTesting();

 private:
  // The menu's widgets, or null (with a warning) when the menu is not there.
  UIManagerMainMenue* MenuUi(MainMenueManager*& menu) const;
  void ApplyStep6();
  bool StepSucceeded(int steps, const MainMenueManager& menu) const;
};

}  // namespace jp
