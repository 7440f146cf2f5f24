// Scene-file names, fields and event operations of the gameplay and the main-menu tutorials.
#include "game/tutorial/TutorialTypes.h"

#include "engine/content/Registry.h"
#include "game/tutorial/TutorialGamePlay.h"
#include "game/tutorial/TutorialMainMenu.h"

namespace jp {

// Ties the names written in scene files to members of the two tutorial components. Add opens a
// component type, and the calls chained to it apply to that type alone: Field pairs a name with a
// data member, Op pairs a name with a method that events can call. Content looks members up by
// these strings, so a member can be renamed freely, while a changed string breaks the scenes that
// use it.
void RegisterTutorialTypes(ComponentRegistry& registry) {
  // Two operation names differ from their methods: Initialize runs StartInitialize and
  // DeActivateHandGestor runs DeActivateHandGestorAt. The names given for ButtonsClicked come from
  // the component's own command table, so no second list has to be kept in step here.
  registry.Add<TutorialGamePlay>("TutorialGamePlay")
      .Field("gameSettings", &TutorialGamePlay::gameSettings)
      .Field("TutorialPanel", &TutorialGamePlay::TutorialPanel)
      .Field("TutorialTriggers", &TutorialGamePlay::TutorialTriggers)
      .Field("PauseButton", &TutorialGamePlay::PauseButton)
      .Field("PlayerWalkButton", &TutorialGamePlay::PlayerWalkButton)
      .Field("PlayerRunButton", &TutorialGamePlay::PlayerRunButton)
      .Field("PathOnButton", &TutorialGamePlay::PathOnButton)
      .Field("PathOffButton", &TutorialGamePlay::PathOffButton)
      .Field("JumpButton", &TutorialGamePlay::JumpButton)
      .Field("AttackButton", &TutorialGamePlay::AttackButton)
      .Field("SettingsButton", &TutorialGamePlay::SettingsButton)
      .Field("JoysticMovePanel", &TutorialGamePlay::JoysticMovePanel)
      .Field("CameraMovePanel", &TutorialGamePlay::CameraMovePanel)
      .Field("StepsDescriptionPanel", &TutorialGamePlay::StepsDescriptionPanel)
      .Field("StepsDescriptionText", &TutorialGamePlay::StepsDescriptionText)
      .Field("StepsInstruciton", &TutorialGamePlay::StepsInstruciton)
      .Op("ActivateStep", &TutorialGamePlay::ActivateStep)
      .Op("Initialize", &TutorialGamePlay::StartInitialize)
      .Op("ShowStepDescription", &TutorialGamePlay::ShowStepDescription)
      .Op("DeActivateHandGestor", &TutorialGamePlay::DeActivateHandGestorAt)
      .Op("ButtonsClicked", &TutorialGamePlay::ButtonsClicked)
      .Commands("ButtonsClicked", TutorialGamePlay::Commands().Names());
  // ActivateStep, gameSettings and DeActivateHandGestor are also registered above without a clash,
  // since an event names the component as well as the operation.
  registry.Add<TutorialMainMenu>("TutorialMainMenu")
      .Field("gameSettings", &TutorialMainMenu::gameSettings)
      .Field("BackButtonCharacterSelection", &TutorialMainMenu::BackButtonCharacterSelection)
      .Field("BackButtonLevelManager", &TutorialMainMenu::BackButtonLevelManager)
      .Op("ActivateStep", &TutorialMainMenu::ActivateStep)
      .Op("DeActivateHandGestor", &TutorialMainMenu::DeActivateHandGestorAt)
      .Op("TutorialCompeltedForTesting", &TutorialMainMenu::TutorialCompeltedForTesting)
      .Op("AllLevelsCompeltedForTesting", &TutorialMainMenu::AllLevelsCompeltedForTesting);
}

}  // namespace jp
