// The main menu scene as the app builds it, headless (see AppScene), with the
// menu controller and its widgets at hand and the paths the tests look at.
#pragma once

#include <string>

#include "tests/support/AppScene.h"

namespace jp {

class MainMenueManager;
class UIManagerMainMenue;

namespace test {

inline const std::string kMainPage = "Canvas/MainMenuePanel";
inline const std::string kSettings = "Canvas/SettingsPanel";
inline const std::string kCarousel = "Canvas/CharacterSelectionPanel";
inline const std::string kLevelPage = "Canvas/LevelManagerPanel";
inline const std::string kNotEnough = "Canvas/NotEnoughPanel";
inline const std::string kRateUs = "Canvas/RateUsPanel";
inline const std::string kLoading = "Canvas/LoadingPanel";
inline const std::string kToast = "Canvas/PromptMessage";
inline const std::string kLevels = "Canvas/LevelManagerPanel/Card/LevelsParent";

class MenuScene : public AppScene {
 public:
  // Everything but the scene: tests seed the store, then call Start().
  MenuScene() : AppScene({"MainMenueManager.ButtonsClicked"}) {}

  // Loads the menu scene (build index 1) and runs its first frame.
  void Start();
  // Hands `command` to the dispatcher directly (what no switched-on button sends).
  void Send(const std::string& command);
  // From the main page to the carousel, as a player who finished the tutorial gets there.
  void OpenCarousel();

  // The text the toast shows, or "" while it is off.
  std::string Toast() const;
  std::string SelectLabel() const;
  bool Bought(int id) const;

  MainMenueManager& Menu() const;
  UIManagerMainMenue& Ui() const;
};

}  // namespace test
}  // namespace jp
