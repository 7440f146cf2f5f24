// The headless gameplay scene of the play tests.
#include "tests/play/GameSceneFixture.h"

#include <stdexcept>

#include "game/play/GameManager.h"
#include "game/play/UiManager.h"

namespace jp::test {

void GameScene::Start() {
  ASSERT_TRUE(Load(2));
  ASSERT_TRUE(GameManager::Instance);
  Step();
}

void GameScene::Send(const std::string& command) { Gm().ButtonsClicked(command); }

GameManager& GameScene::Gm() const {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm) throw std::runtime_error("no GameManager: the gameplay scene is not loaded");
  return *gm;
}

UiManager& GameScene::Ui() const {
  UiManager* ui = Gm().uiManager.Get();
  if (!ui) throw std::runtime_error("the GameManager has no uiManager");
  return *ui;
}

}  // namespace jp::test
