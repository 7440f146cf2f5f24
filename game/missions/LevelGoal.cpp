// The level's goal zone.
#include "game/missions/LevelGoal.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/play/GameManager.h"

namespace jp {

void LevelGoal::OnTriggerEntered(Object& other) {
  if (reached || other.tag != "Animal") return;
  GameManager* gm = GameManager::Instance.Get();
  if (!gm) return;
  reached = true;
  GetLog().Info("Goal reached");
  StartRoutine(gm->LevelComplete(Waite));
}

}  // namespace jp
