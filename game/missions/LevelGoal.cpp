// The level's goal zone.
#include "game/missions/LevelGoal.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/play/GameManager.h"
#include "game/play/Switch.h"
#include "game/play/UiManager.h"
#include "game/leaderboard/LeaderBoard.h"

namespace jp {

void LevelGoal::OnTriggerEntered(Object& other) {
  if (reached || other.tag != "Animal") return;
  GameManager* gm = GameManager::Instance.Get();
  if (!gm) return;
  reached = true;
  GetLog().Info("Goal reached");
  LeaderBoard::ScorePlayer(LeaderBoard::RaceDeed::MissionStep);
  // The goal is the level's target: the bar fills and the confetti flies, then the
  // level completes (progress moves only through LevelComplete).
  gm->achiveTarget += 1;
  if (UiManager* ui = gm->uiManager.Get()) {
    if (Slider* bar = ui->gamePlay.levelBar.Get())
      bar->SetValue(gm->totalTarget > 0 ? static_cast<float>(gm->achiveTarget) / static_cast<float>(gm->totalTarget) : 1.0f);
    SetActive(ui->gamePlay.confetti, true, *ui, "gamePlay.confetti");
  }
  StartRoutine(gm->LevelComplete(Waite));
}

}  // namespace jp
