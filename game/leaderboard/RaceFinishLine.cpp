// The race's finish line.
#include "game/leaderboard/RaceFinishLine.h"

#include "engine/core/Object.h"
#include "game/leaderboard/LeaderBoard.h"
#include "game/play/GameManager.h"

namespace jp {

void RaceFinishLine::OnTriggerEntered(Object& other) {
  if (other.tag == "Animal") Finish();
}

void RaceFinishLine::Finish() {
  const GameManager* gm = GameManager::Instance.Get();
  LeaderBoard* board = gm ? dynamic_cast<LeaderBoard*>(gm->leaderBoard.Get()) : nullptr;
  // Without the finishing table switched on there is no race to end, and a
  // pause with nothing on screen would look like a hang.
  if (finished_ || !board || !gm->gameSettings || !gm->gameSettings->IsLeaderBoardEnableAtLevelComplete) return;
  finished_ = true;
  GetLog().Info("Race finished");
  board->RaceFinish();
}

}  // namespace jp
