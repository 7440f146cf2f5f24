// The race board.
#include "game/leaderboard/LeaderBoard.h"

namespace jp {

void LeaderBoard::Initiallize() { IsInitialized = true; }

Routine LeaderBoard::FinishingRank() { co_await NextFrame(); }

}  // namespace jp
