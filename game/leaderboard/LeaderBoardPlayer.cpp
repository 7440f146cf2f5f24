// A racer's score.
#include "game/leaderboard/LeaderBoardPlayer.h"

#include <climits>

#include "engine/core/World.h"
#include "game/leaderboard/LeaderBoard.h"
#include "game/play/GameManager.h"

namespace jp {

namespace {
constexpr float kFirstScoreAfter = 5;
constexpr float kScoreEvery = 3;
constexpr int kMostPoints = 4;  // per scoring, both 0 and this included
}  // namespace

void LeaderBoardPlayer::OnFirstRun() {
  InvokeRepeating("CalculateScore", kFirstScoreAfter, kScoreEvery, [this] { CalculateScore(); });
}

void LeaderBoardPlayer::CalculateScore() {
  const GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->gameSettings) return;
  const GameSettings& settings = *gm->gameSettings;
  const LeaderBoard* board = gm->leaderBoard.Get();
  const bool shownInPlay = board && board->IsInitialized && settings.IsLeaderBoardEnableDuringGamePlay;
  // The finishing table ranks the scores of the whole level, so they grow from
  // its start even while no board shows during play.
  if (!shownInPlay && !settings.IsLeaderBoardEnableAtLevelComplete) return;
  const int gain = GetWorld().random.Range(0, kMostPoints + 1);
  Score = Score > INT_MAX - gain ? INT_MAX : Score + gain;  // a scene's huge start score tops out, never wraps
}

}  // namespace jp
