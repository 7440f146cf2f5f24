// Scene-file names, fields and event operations of the race board.
#include "game/leaderboard/LeaderBoardTypes.h"

#include "engine/content/Registry.h"
#include "game/leaderboard/LeaderBoard.h"
#include "game/leaderboard/LeaderBoardPlayer.h"
#include "game/leaderboard/LeaderBoardUIPositions.h"
#include "game/leaderboard/RaceFinishLine.h"

namespace jp {

// The quoted names are the keys that scene data is matched by, separate from the C++ identifiers:
// a member can be renamed freely, but changing its string breaks scenes that use it.
void RegisterLeaderBoardTypes(ComponentRegistry& registry) {
  // AllInfo and IsInitialized are left out because the board fills them itself while running.
  registry.Add<LeaderBoard>("LeaderBoard")
      .Field("AllPlayers", &LeaderBoard::AllPlayers)
      .Field("LeaderBoardGamePlayPanel", &LeaderBoard::LeaderBoardGamePlayPanel)
      .Field("LeaderBoardLevelCompletePanel", &LeaderBoard::LeaderBoardLevelCompletePanel)
      .Op("RaceFinish", &LeaderBoard::RaceFinish)
      .Op("RaceRestart", &LeaderBoard::RaceRestart)
      .Op("RaceContinue", &LeaderBoard::RaceContinue);
  // Score is registered so that a scene can give a racer a head start; later points add to it.
  registry.Add<LeaderBoardPlayer>("LeaderBoardPlayer")
      .Field("Name", &LeaderBoardPlayer::Name)
      .Field("PlayerId", &LeaderBoardPlayer::PlayerId)
      .Field("Score", &LeaderBoardPlayer::Score);
  registry.Add<LeaderBoardUIPositions>("LeaderBoardUIPositions")
      .Field("LeaderBoardInnerPanel", &LeaderBoardUIPositions::LeaderBoardInnerPanel);
  registry.Add<RaceFinishLine>("RaceFinishLine").Op("Finish", &RaceFinishLine::Finish);
}

}  // namespace jp
