// The parts of a level that the controller drives.
#include "game/play/LevelParts.h"

#include "game/play/GameManager.h"

namespace jp {

Ref<CashPayout> CashPayout::latest;

void RaceBoard::ScorePlayer(RaceDeed deed) {
  const GameManager* gm = GameManager::Instance.Get();
  if (RaceBoard* board = gm ? gm->leaderBoard.Get() : nullptr) board->PlayerDid(deed);
}

}  // namespace jp
