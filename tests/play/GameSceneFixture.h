// The gameplay scene as the app builds it, headless (see AppScene), with the
// level controller's dispatcher and screens at hand.
#pragma once

#include <string>

#include "tests/support/AppScene.h"

namespace jp {

class CashCollectionControll;
class GameManager;
class LeaderBoard;
class UiManager;

namespace test {

class GameScene : public AppScene {
 public:
  // Everything but the scene: tests seed the store, then call Start().
  // The level controller's commands, and the tutorial's for its own controls.
  GameScene() : AppScene({"GameManager.ButtonsClicked", "TutorialGamePlay.ButtonsClicked"}) {}

  // Loads the gameplay scene (build index 2) and runs its first frame.
  void Start();
  // Hands `command` to the dispatcher directly (commands no button sends).
  void Send(const std::string& command);

  GameManager& Gm() const;
  UiManager& Ui() const;
  // The race board and the complete screen's payout the level controller holds.
  LeaderBoard& Board() const;
  CashCollectionControll& CompletePayout() const;
};

}  // namespace test
}  // namespace jp
