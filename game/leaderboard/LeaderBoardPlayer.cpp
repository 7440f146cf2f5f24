// A racer's score.
#include "game/leaderboard/LeaderBoardPlayer.h"

#include <climits>

#include "engine/animal/AnimalController.h"
#include "engine/core/World.h"
#include "game/leaderboard/LeaderBoard.h"
#include "game/play/GameManager.h"

namespace jp {

namespace {
constexpr float kFirstScoreAfter = 5;
constexpr float kScoreEvery = 3;
constexpr int kMostPoints = 4;  // per scoring, both 0 and this included
// A running animal (6 m/s) outscores the rivals' 2 points per 3 s; a walking one does not.
constexpr float kMetresPerPoint = 5;
// A move farther than this in one frame is a placement (spawn marker, respawn), not ground covered.
constexpr float kMostMetresPerFrame = 3;
}  // namespace

bool LeaderBoardPlayer::IsPlayer() const { return Name == kPlayerName; }

bool LeaderBoardPlayer::IsScoring() {
  const GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->gameSettings) return false;
  const GameSettings& settings = *gm->gameSettings;
  const LeaderBoard* board = dynamic_cast<LeaderBoard*>(gm->leaderBoard.Get());
  const bool shownInPlay = board && board->IsInitialized && settings.IsLeaderBoardEnableDuringGamePlay;
  // The finishing table ranks the scores of the whole level, so they grow from
  // its start even while no board shows during play.
  return shownInPlay || settings.IsLeaderBoardEnableAtLevelComplete;
}

void LeaderBoardPlayer::OnFirstRun() {
  InvokeRepeating("CalculateScore", kFirstScoreAfter, kScoreEvery, [this] { CalculateScore(); });
}

void LeaderBoardPlayer::CalculateScore() {
  if (IsPlayer()) return;
  AddPoints(GetWorld().random.Range(0, kMostPoints + 1));
}

void LeaderBoardPlayer::AddPoints(int points) {
  if (points <= 0 || !IsScoring()) return;
  Score = Score > INT_MAX - points ? INT_MAX : Score + points;  // a scene's huge start score tops out, never wraps
}

void LeaderBoardPlayer::OnFrame() {
  if (!IsPlayer()) return;
  const GameManager* gm = GameManager::Instance.Get();
  const AnimalController* player = gm ? gm->ActivePlayer.Get() : nullptr;
  if (!player) return;
  Object& animal = player->GetObject();
  const glm::vec3 at = animal.Position();
  if (walker_.Get() != &animal) {  // a new animal (spawn, respawn): count from where it stands
    walker_ = &animal;
    lastAt_ = at;
    return;
  }
  // Ground covered: the vertical part of a jump or a fall does not count.
  const float step = glm::distance(glm::vec2(at.x, at.z), glm::vec2(lastAt_.x, lastAt_.z));
  lastAt_ = at;
  if (step > kMostMetresPerFrame) return;
  metres_ += step;
  if (metres_ < kMetresPerPoint) return;
  const int points = static_cast<int>(metres_ / kMetresPerPoint);
  metres_ -= static_cast<float>(points) * kMetresPerPoint;
  AddPoints(points);
}

}  // namespace jp
