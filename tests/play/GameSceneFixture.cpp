// The headless gameplay scene of the play tests.
#include "tests/play/GameSceneFixture.h"

#include <stdexcept>

#include "game/play/GameManager.h"
#include "game/leaderboard/LeaderBoard.h"
#include "game/play/UiManager.h"
#include "game/rewards/CashCollectionControll.h"

namespace jp::test {

// A failed ASSERT ends only Start, not the test that called it, so the test body goes on until an
// accessor such as Gm() throws.
void GameScene::Start() {
  ASSERT_TRUE(Load(2));
  ASSERT_TRUE(GameManager::Instance);
  Step();
}

void GameScene::Send(const std::string& command) { Gm().ButtonsClicked(command); }

// Reads Instance anew on each call instead of keeping a pointer, and throws because an ASSERT
// cannot be used in a function that returns a value.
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

LeaderBoard& GameScene::Board() const {
  // The cast gives null both for an empty reference and for an object of another type, so one
  // check covers both.
  auto* board = dynamic_cast<LeaderBoard*>(Gm().leaderBoard.Get());
  if (!board) throw std::runtime_error("the GameManager has no LeaderBoard");
  return *board;
}

CashCollectionControll& GameScene::CompletePayout() const {
  auto* cash = dynamic_cast<CashCollectionControll*>(Ui().levelComplete.CashCollectionControll.Get());
  if (!cash) throw std::runtime_error("the complete screen has no CashCollectionControll");
  return *cash;
}

}  // namespace jp::test
