// The water hazard.
#include "game/missions/WaterColission.h"

#include "engine/core/Object.h"
#include "game/play/GameManager.h"

namespace jp {

namespace {
constexpr float kFailureDelay = 1;
}  // namespace

void WaterColission::OnTriggerEntered(Object& other) {
  if (drowned_ || other.tag != "Animal") return;
  GameManager* gm = GameManager::Instance.Get();
  if (!gm) return;
  drowned_ = true;
  StartRoutine(gm->LevelFailed(kFailureDelay));
}

}  // namespace jp
